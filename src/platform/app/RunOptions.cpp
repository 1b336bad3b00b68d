#include "platform/app/RunOptions.h"

#include "platform/display/BitmapData.h"
#include "platform/ecma/FormatText.h"

#include <charconv>
#include <limits>
#include <utility>

namespace platform::app {

namespace {

template <class Number>
std::optional<Number> wholeNumber(std::string_view text, Number least, Number most) {
    Number value{};
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failure != std::errc() || end != text.data() + text.size() || value < least || value > most) {
        return std::nullopt;
    }
    return value;
}

// "WxH", each side from 1 to the largest bitmap side and the area within the largest bitmap; the reason when
// the value is refused.
std::optional<std::string> readSize(std::string_view text, RunOptions& options) {
    const std::size_t x = text.find('x');
    const auto width = x == std::string_view::npos
                           ? std::nullopt
                           : wholeNumber<int>(text.substr(0, x), 1, display::BitmapData::maxSide);
    const auto height = x == std::string_view::npos
                            ? std::nullopt
                            : wholeNumber<int>(text.substr(x + 1), 1, display::BitmapData::maxSide);
    if (!width || !height) {
        return ecma::formatText("bad value {} for --size (see --help)", ecma::inQuotes(text));
    }
    if (static_cast<std::int64_t>(*width) * *height > display::BitmapData::maxPixels) {
        return ecma::formatText("bad value {} for --size: the stage can have at most {} pixels (width times height)",
                                ecma::inQuotes(text), display::BitmapData::maxPixels);
    }
    options.width = *width;
    options.height = *height;
    return std::nullopt;
}

} // namespace

std::optional<RunOptions> RunOptions::parse(std::span<const std::string_view> args, std::string& error) {
    RunOptions options;
    std::optional<bool> clock;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view option = args[i];
        if (option == "--help" || option == "-h") {
            options.help = true;
            continue;
        }
        if (option == "--headless") {
            options.headless = true;
            continue;
        }
        if (!option.starts_with("-")) {
            if (!options.address.empty()) {
                error = "only one launch address may be given, not also \"" + std::string(option) + "\"";
                return std::nullopt;
            }
            options.address = option;
            continue;
        }
        if (option != "--frames" && option != "--screenshot" && option != "--input" && option != "--size" &&
            option != "--clock" && option != "--device" && option != "--content") {
            error = "unknown option \"" + std::string(option) + "\" (see --help)";
            return std::nullopt;
        }
        if (i + 1 == args.size()) {
            error = std::string(option) + " needs a value";
            return std::nullopt;
        }
        const std::string_view value = args[++i];
        bool good = true;
        if (option == "--frames") {
            options.frames = wholeNumber<std::int64_t>(value, 0, std::numeric_limits<std::int64_t>::max());
            good = options.frames.has_value();
        } else if (option == "--screenshot") {
            options.screenshot = value;
            good = !value.empty();
        } else if (option == "--input") {
            options.input = value;
            good = !value.empty();
        } else if (option == "--device") {
            options.device = value;
            good = !value.empty();
        } else if (option == "--content") {
            options.content = value;
            good = !value.empty();
        } else if (option == "--size") {
            if (auto refused = readSize(value, options)) {
                error = std::move(*refused);
                return std::nullopt;
            }
        } else {
            good = value == "virtual" || value == "real";
            clock = value == "virtual";
        }
        if (!good) {
            error = "bad value \"" + std::string(value) + "\" for " + std::string(option) + " (see --help)";
            return std::nullopt;
        }
    }
    options.virtualClock = clock.value_or(options.headless && (options.frames || !options.input.empty()));
    return options;
}

std::string_view RunOptions::usage() {
    return "  --headless           run without a window\n"
           "  --frames N           stop after N frames (otherwise: when the window is closed; headless, when\n"
           "                       the scripted input has run out, or without --input when interrupted)\n"
           "  --screenshot FILE    write a PNG of the stage after the last frame\n"
           "  --input FILE         scripted input: lines \"<n>f|<n>ms key_down|key_up <key>\",\n"
           "                       \"... activate|deactivate\", \"... resize <w> <h>\",\n"
           "                       \"... pointer_down|pointer_move|pointer_up|pointer_menu <x> <y>\", \"... wheel "
           "<lines>\",\n"
           "                       \"... pointer_leave\", \"... screenshot <file>\" (a PNG, relative to the\n"
           "                       working folder), \"... page_wait\" (for a web page loaded since the last one\n"
           "                       pressed), \"... page_press <element id>\" (in the page shown, pictured first\n"
           "                       as page-<n>-<name>.png when headless; both hold the script until their page\n"
           "                       is there, at most 120 s, then the run fails), \"... page_closed\" (until the\n"
           "                       page pressed last is gone, as long at most), \"... dialog_wait\" (until the\n"
           "                       page shown shows a dialog, as long at most), \"... mark_wait <name>\" (until\n"
           "                       the program has raised that mark once more than the earlier waits for it\n"
           "                       took, as long at most), \"... random_seed <n>\" (the random numbers drawn\n"
           "                       from then on are the same in every run); # starts a comment\n"
           "  --device FILE        the device's answers: lines \"<n>ms <latitude> <longitude> <accuracy>\"\n"
           "                       (a position), \"<n>ms location|files granted|denied\" (a permission's answer)\n"
           "  --content FOLDER     the game's files, its application folder (default: the one installed or\n"
           "                       built with the program, in share/ beside the program's own folder)\n"
           "  --size WxH           the stage's size (default 800x600; at most 16777216 pixels)\n"
           "  --clock virtual|real virtual: frames follow each other without waiting (default when headless\n"
           "                       with --frames or --input)\n"
           "  --help               list the options and end\n";
}

} // namespace platform::app
