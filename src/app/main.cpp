// 青禾坊教育社区专用浏览器: the frame on the community site.
#include "app/application.h"
#include "browser/base/source_tree.h"
#include "browser/web_engine.h"

namespace {
constexpr const char* kCommunityRoot = "http://www.qinghefang.cn";
}

int main(int argc, char** argv) {
    // Run from its source tree (./run), not installed: when the community
    // cannot be reached, the error page points to the bundled sample site.
    gtkui::WebEngineOfferDemoWhenUnreachable(kCommunityRoot, sourcetree::SourceTreeOfThisProgram());
    return app::Run(argc, argv, {"cn.qinghefang.Browser", "qinghefang-browser", [] { return kCommunityRoot; }});
}
