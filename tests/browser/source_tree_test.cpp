// Where the program runs from: its build folder in a source tree (./run)
// or an installed place.
#include "browser/base/source_tree.h"

#include <glib/gstdio.h>

#include "browser/folder_test.h"

namespace {

class SourceTreeTest : public FolderTest {
  protected:
    // A source tree with ./run and a build folder whose cache names `named`.
    void MakeTree(const std::string& named, bool runScript = true) {
        ASSERT_EQ(g_mkdir_with_parents(Path("tree/build/src").c_str(), 0755), 0);
        if (runScript) {
            Put(Path("tree/run"), "#!/bin/sh\n");
            ASSERT_EQ(g_chmod(Path("tree/run").c_str(), 0755), 0);
        }
        Put(Path("tree/build/CMakeCache.txt"),
            "# This is the CMakeCache file.\nCMAKE_BUILD_TYPE:STRING=Release\n"
            "CMAKE_HOME_DIRECTORY:INTERNAL=" +
                named + "\nCMAKE_ROOT:INTERNAL=/usr/share/cmake\n");
        Put(Path("tree/build/src/qinghefang-browser"), "program");
    }
};

TEST_F(SourceTreeTest, TheBuildFoldersProgramKnowsItsTree) {
    MakeTree(Path("tree"));
    EXPECT_EQ(sourcetree::SourceTreeOf(Path("tree/build/src/qinghefang-browser")), Path("tree"));
}

TEST_F(SourceTreeTest, AProgramAnywhereElseHasNone) {
    MakeTree(Path("tree"));
    // Installed as the package installs it, or unpacked into a scratch root.
    ASSERT_EQ(g_mkdir_with_parents(Path("root/usr/bin").c_str(), 0755), 0);
    Put(Path("root/usr/bin/qinghefang-browser"), "program");
    EXPECT_EQ(sourcetree::SourceTreeOf(Path("root/usr/bin/qinghefang-browser")), "");
    EXPECT_EQ(sourcetree::SourceTreeOf("/usr/bin/qinghefang-browser"), "");
    // Copied beside the build folder, not in its src/.
    EXPECT_EQ(sourcetree::SourceTreeOf(Path("tree/build/qinghefang-browser")), "");
    EXPECT_EQ(sourcetree::SourceTreeOf(""), "");
}

TEST_F(SourceTreeTest, ACacheThatNamesNoUsableTreeGivesNone) {
    const std::string program = Path("tree/build/src/qinghefang-browser");
    MakeTree("relative/tree");
    EXPECT_EQ(sourcetree::SourceTreeOf(program), "");
    MakeTree(Path("elsewhere"));  // a tree that is gone
    EXPECT_EQ(sourcetree::SourceTreeOf(program), "");
    Put(Path("tree/build/CMakeCache.txt"), std::string("\0\xff garbage", 10));
    EXPECT_EQ(sourcetree::SourceTreeOf(program), "");
    ASSERT_EQ(g_remove(Path("tree/run").c_str()), 0);
    MakeTree(Path("tree"), false);  // no ./run
    EXPECT_EQ(sourcetree::SourceTreeOf(program), "");
}

}  // namespace
