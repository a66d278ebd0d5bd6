/*
 * Gives GApplication its --version option and the --help texts, in Chinese when the first language
 * the locale names is Chinese and English otherwise, and turns a command line's words into
 * addresses to open. AddOptions must run before GApplication reads the command line; AddressesOf
 * reads each start's own arguments and working folder.
 */
#include "app/command_line.h"

#include <cstring>

#include "browser/base/address.h"

namespace app {

namespace {
struct Texts {
    const char* parameters;
    const char* summary;
    const char* description;
    const char* version;
    const char* hint;  // %s: the program
};

constexpr Texts kChinese = {
    "[地址或文件…]",
    "青禾坊教育社区专用浏览器",
    "每个地址或文件在一个新网页中打开。程序已在运行时，由它打开这些地址，并把它的窗口放到最前面。",
    "显示版本并退出",
    "运行“%s --help”查看可用的选项。",
};

constexpr Texts kEnglish = {
    "[ADDRESS OR FILE…]",
    "The dedicated browser of the 青禾坊 education community",
    "Each address or file opens in a new page. When the program is already running, the running program opens "
    "them and brings its window to the front.",
    "Show the version and exit",
    "Run “%s --help” to see the options.",
};

// The choice is made anew on each call, so --help and the usage hint follow the same ChineseUser
// answer.
const Texts& UserTexts() { return ChineseUser() ? kChinese : kEnglish; }
}  // namespace

bool ChineseUser() {
    const gchar* const* names = g_get_language_names();
    // "zh" and "zh_CN.UTF-8" both match; a list that begins with "C" gives English.
    return names && names[0] && std::strncmp(names[0], "zh", 2) == 0;
}

void AddOptions(GApplication* app) {
    const Texts& t = UserTexts();
    const GOptionEntry entries[] = {
        {"version", 0, G_OPTION_FLAG_NONE, G_OPTION_ARG_NONE, nullptr, t.version, nullptr},
        {nullptr, 0, 0, G_OPTION_ARG_NONE, nullptr, nullptr, nullptr},
    };
    g_application_add_main_option_entries(app, entries);
    g_application_set_option_context_parameter_string(app, t.parameters);
    g_application_set_option_context_summary(app, t.summary);
    g_application_set_option_context_description(app, t.description);
}

std::string VersionLine(const char* program) { return std::string(program) + " " + QHF_VERSION; }

std::string UsageHint(const char* program) {
    gchar* text = g_strdup_printf(UserTexts().hint, program);
    std::string out = text;
    g_free(text);
    return out;
}

std::vector<std::string> AddressesOf(GApplicationCommandLine* commandLine) {
    int argc = 0;
    gchar** argv = g_application_command_line_get_arguments(commandLine, &argc);
    const gchar* cwd = g_application_command_line_get_cwd(commandLine);
    const std::string folder = cwd ? cwd : "";
    // A bare word such as "notes.html" opens as a file only when the command's folder holds it;
    // otherwise it goes as a typed address.
    const auto exists = [](const std::string& path) { return g_file_test(path.c_str(), G_FILE_TEST_EXISTS) != 0; };
    std::vector<std::string> out;
    bool optionsEnded = false;
    // Starts at 1 to skip the program's name; only the first "--" is dropped, a later one is read
    // as a word.
    for (int i = 1; i < argc; ++i) {
        if (!optionsEnded && std::strcmp(argv[i], "--") == 0) {
            optionsEnded = true;
            continue;
        }
        const std::string address = address::FromCommandLine(argv[i], folder, exists);
        if (!address.empty()) out.push_back(address);
    }
    g_strfreev(argv);
    return out;
}

}  // namespace app
