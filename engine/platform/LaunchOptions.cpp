/*
 * Turns command-line words into a LaunchOptions. Parse walks them once from left to right:
 * switches set a flag, and options with a value fetch the next word through Value, which moves the
 * shared index on. An unknown word, a missing value or a number that is malformed or out of range
 * throws std::invalid_argument, so the caller gets complete options or none. When an option is
 * repeated, the last value stays.
 */
#include "engine/platform/LaunchOptions.h"

#include <charconv>
#include <stdexcept>

namespace engine {

namespace {

// Leaves `i` on the value, so the loop's own ++i steps past it. The next word is taken whatever it
// looks like: in "--scene --driver" the scene becomes "--driver" and the driver stays off.
const std::string& Value(const std::vector<std::string>& args, size_t& i) {
    if (i + 1 >= args.size()) throw std::invalid_argument(args[i] + " needs a value");
    return args[++i];
}

template <class T>
T Number(const std::string& flag, const std::string& text) {
    T v{};
    // The whole text must be used up: "12x" stops after "12" and is refused. Empty text, a leading
    // space or plus sign, a minus sign for an unsigned type and a value too large for T come back
    // as an error in `ec`.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument(flag + ": '" + text + "' is not a number");
    return v;
}

}  // namespace

LaunchOptions LaunchOptions::Parse(int argc, char** argv) {
    std::vector<std::string> args;
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Parse(args);
}

LaunchOptions LaunchOptions::Parse(const std::vector<std::string>& args) {
    LaunchOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        // A reference to the flag's own element, so it still names the flag in error messages
        // after Value has moved `i`.
        const std::string& a = args[i];
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--driver") {
            o.driver = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--version") {
            o.printVersion = true;
        } else if (a == "--help" || a == "-h") {
            o.printHelp = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--assets") {
            o.assetsDir = Value(args, i);
        } else if (a == "--data-dir") {
            o.dataDir = Value(args, i);
        } else if (a == "--scene") {
            o.scene = Value(args, i);
        } else if (a == "--mix") {
            o.mixCode = Value(args, i);
        } else if (a == "--config") {
            o.configFile = Value(args, i);
        } else if (a == "--seed") {
            o.seed = Number<uint64_t>(a, Value(args, i));
            // Lets the caller tell a seed that was asked for from the default, whatever its
            // number.
            o.seedGiven = true;
        } else if (a == "--dt") {
            o.dt = Number<double>(a, Value(args, i));
            // Written as a negated range so that NaN, which from_chars can read and which fails
            // both comparisons, is refused as well.
            if (!(o.dt > 0 && o.dt <= 1)) throw std::invalid_argument("--dt must lie in (0, 1] seconds");
        } else if (a == "--size") {
            const std::string& v = Value(args, i);
            // Splits at the first 'x': "1080x2520" gives 1080 and 2520. In "10x20x30" the second
            // part is "20x30", which Number refuses, as it does an empty side.
            auto x = v.find('x');
            if (x == std::string::npos) throw std::invalid_argument("--size expects WxH, such as 1080x2520");
            o.width = Number<int>(a, v.substr(0, x));
            o.height = Number<int>(a, v.substr(x + 1));
            if (o.width < 16 || o.height < 16 || o.width > 8192 || o.height > 8192)
                throw std::invalid_argument("--size must lie between 16x16 and 8192x8192");
        } else {
            throw std::invalid_argument("unknown argument '" + a + "'");
        }
    }
    return o;
}

const char* LaunchOptions::Usage() {
    return "usage: beatstage [--headless] [--driver] [--data-dir DIR] [--config FILE] [--seed N]\n"
           "                 [--size WxH] [--dt SECONDS] [--fullscreen] [--scene PATH]\n"
           "                 [--assets DIR] [--verbose] [--mix CODE] [--version] [--help]\n";
}

// Parse does not read this text, so a new or changed option has to be entered by hand in Parse, in
// Usage and here, defaults included.
const char* LaunchOptions::Help() {
    return "Beat Stage: pick a beat theme, drop beats on the singers and make a song.\n"
           "\n"
           "  --fullscreen      open fullscreen (F11 or Alt+Enter toggles it in the window)\n"
           "  --size WxH        screen pixels of the game's frame (default 1080x2520)\n"
           "  --data-dir DIR    settings, caches and the log file (default $XDG_DATA_HOME/beatstage,\n"
           "                    else ~/.local/share/beatstage)\n"
           "  --config FILE     a JSON file merged over the packaged configuration\n"
           "  --assets DIR      the packaged resources (default: beside the program, then\n"
           "                    <prefix>/share/beatstage; also $BEATSTAGE_ASSETS)\n"
           "  --verbose         every log line on standard error; by default they go to\n"
           "                    beatstage.log in the data folder\n"
           "  --headless        no window: offscreen drawing and a virtual clock\n"
           "  --driver          with --headless: JSON automation commands on standard input\n"
           "  --dt SECONDS      seconds per headless frame (default 1/144)\n"
           "  --seed N          seed of every random draw\n"
           "  --scene PATH      open another scene first (such as Scenes/Showcase)\n"
           "  --mix CODE        open a shared mix code once the home screen is up\n"
           "  --version         print the version and exit\n"
           "  --help            print this help and exit\n";
}

}  // namespace engine
