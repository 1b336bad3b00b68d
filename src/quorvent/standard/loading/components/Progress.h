#pragma once

namespace quorvent::standard::loading::components {

// The weighted progress of one unit of loading or parsing work, summed by the progress system. Taken from
// the pool and set up with init; the progress system gives it back.
class Progress {
public:
    Progress();

    // Share of this unit in the overall progress.
    double weight = 1.0;
    // Once everything has finished, the progress system removes the entity from the engine.
    bool removeOnComplete = true;

    // Unfinished, at 0.
    Progress& init(double weight = 1.0, bool removeOnComplete = true);

    double get_progress() const { return m_progress; }
    // Kept within [0, 1]; not a number counts as 0. Returns the value stored.
    double set_progress(double value);
    bool get_finished() const { return m_finished; }
    // Finishing also sets the progress to 1; unfinishing leaves it. Returns the value stored.
    bool set_finished(bool value);

private:
    double m_progress = 0;
    bool m_finished = false;
};

} // namespace quorvent::standard::loading::components
