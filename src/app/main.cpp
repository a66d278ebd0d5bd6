// 青禾坊教育社区专用浏览器: the frame on the community site.
#include "app/application.h"

namespace {
constexpr const char* kCommunityRoot = "http://www.qinghefang.cn";
}

int main(int argc, char** argv) {
    return app::Run(argc, argv, {"cn.qinghefang.Browser", "qinghefang-browser", [] { return kCommunityRoot; }});
}
