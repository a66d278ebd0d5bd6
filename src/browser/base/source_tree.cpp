/*
 * Finds the source tree of a program run from its build folder. The program must sit in a folder
 * named src, and that folder's parent must hold a CMakeCache.txt. The cache's CMAKE_HOME_DIRECTORY
 * entry must name an absolute tree that contains an executable regular file named run. Any failed
 * step gives an empty string.
 */
#include "browser/base/source_tree.h"

#include <glib.h>

#include <memory>
#include <string_view>

namespace sourcetree {

namespace {
struct GFreeDeleter {
    void operator()(void* p) const { g_free(p); }
};
using GStr = std::unique_ptr<gchar, GFreeDeleter>;
}  // namespace

std::string SourceTreeOf(const std::string& programPath) {
    if (programPath.empty()) return {};
    GStr dir(g_path_get_dirname(programPath.c_str()));
    GStr base(g_path_get_basename(dir.get()));
    // For /t/build/src/qhf: dir is /t/build/src, base is "src", build is /t/build and the cache is
    // /t/build/CMakeCache.txt.
    if (std::string_view(base.get()) != "src") return {};
    GStr build(g_path_get_dirname(dir.get()));
    GStr cachePath(g_build_filename(build.get(), "CMakeCache.txt", nullptr));
    gchar* text = nullptr;
    if (!g_file_get_contents(cachePath.get(), &text, nullptr, nullptr)) return {};
    GStr cache(text);
    constexpr std::string_view kKey = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    std::string tree;
    for (std::string_view rest = cache.get(); !rest.empty();) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // A last line without a newline gives npos, and rest becomes empty, which ends the loop.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.substr(0, kKey.size()) == kKey) {
            tree = line.substr(kKey.size());
            break;
        }
    }
    if (tree.empty() || !g_path_is_absolute(tree.c_str())) return {};
    GStr run(g_build_filename(tree.c_str(), "run", nullptr));
    if (!g_file_test(run.get(), G_FILE_TEST_IS_REGULAR) || !g_file_test(run.get(), G_FILE_TEST_IS_EXECUTABLE))
        return {};
    return tree;
}

std::string SourceTreeOfThisProgram() {
    // A link that cannot be read gives null, and that gives an empty result.
    GStr self(g_file_read_link("/proc/self/exe", nullptr));
    return self ? SourceTreeOf(self.get()) : std::string();
}

}  // namespace sourcetree
