#pragma once

namespace quorvent::assets::parser {

// Work done over several frames within a time budget. The parsing system asks isFinished before and after
// every parse and never calls a finished parser again. There is no failure result: a parser that cannot go
// on logs why and reports itself finished, so that the loading as a whole can end.
class IParser {
public:
    virtual ~IParser() = default;

    // One share of the work; `seconds` is what is left of the frame's allowance. A parser that works in
    // steps stops once its own elapsed time passes it, keeping its state for the next call.
    virtual void parse(double seconds) = 0;
    virtual bool isFinished() const = 0;
    // 0 to 1; read after a parse that did not finish.
    virtual double getProgress() const = 0;
};

} // namespace quorvent::assets::parser
