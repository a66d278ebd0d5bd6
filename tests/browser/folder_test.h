// A test with a folder of its own under the temporary folder, removed with
// everything in it after the test, and the whole-file helpers the store
// tests share.
#pragma once

#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class FolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gchar* d = g_dir_make_tmp("qhf-browser-test-XXXXXX", nullptr);
        ASSERT_NE(d, nullptr);
        dir_ = d;
        g_free(d);
    }
    void TearDown() override {
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    static void Put(const std::string& path, const std::string& bytes) {
        ASSERT_TRUE(g_file_set_contents(path.c_str(), bytes.data(), static_cast<gssize>(bytes.size()), nullptr));
    }
    // The file's bytes, or "(unreadable)".
    static std::string Get(const std::string& path) {
        gchar* data = nullptr;
        gsize size = 0;
        if (!g_file_get_contents(path.c_str(), &data, &size, nullptr)) return "(unreadable)";
        std::string out(data, size);
        g_free(data);
        return out;
    }

    std::string dir_;
};
