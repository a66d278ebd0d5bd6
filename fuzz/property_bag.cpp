// The tab strip's stored properties from any content of the property bag:
// any keys, values of any kind under the strip's own keys (the wrong kind,
// a missing font, fonts of any name, size, weight and character set), read
// by the strip as the frame reads them at start-up, then drawn over pages
// with any captions.
//  * the bag keeps what was written unless it equals the default, keys in
//    the order first written, and a read answers the stored value only when
//    it is of the default's kind;
//  * the strip takes exactly what the bag answers, and what it writes back
//    reads back the same;
//  * drawing the strip either succeeds or raises the component's own error,
//    and nothing drawn or made here outlives the input.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "check.h"
#include "gfx/StdFont.h"
#include "platform/backend.h"
#include "platform/component_error.h"
#include "platform/control_host.h"
#include "platform/gdi/gdi32.h"
#include "platform/user32.h"
#include "tabstrip/xsMDITabs.h"

namespace {

using host::PropertyValue;

std::shared_ptr<StdFont> AnyFont(FuzzedDataProvider& in) {
    if (in.ConsumeIntegralInRange(0, 7) == 0) return nullptr;
    auto f = std::make_shared<StdFont>();
    f->Name(in.ConsumeBool() ? in.PickValueInArray<std::string>({"Tahoma", "宋体", "Marlett", "", "Verdana"})
                             : in.ConsumeRandomLengthString(64));
    if (in.ConsumeBool())
        f->SizeTenThousandths(in.ConsumeIntegral<int64_t>());
    else
        f->SizeTenThousandths(in.ConsumeIntegralInRange<int64_t>(-100000, 2000000));
    f->Weight(in.ConsumeIntegral<int16_t>());
    f->Italic(in.ConsumeBool());
    f->Underline(in.ConsumeBool());
    f->Strikethrough(in.ConsumeBool());
    // Input that has run out gives the usual character set (the others raise).
    f->Charset(in.ConsumeBool() ? in.ConsumeIntegral<int16_t>() : int16_t{0});
    return f;
}

PropertyValue AnyValue(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 2)) {
        case 0: return in.ConsumeBool() ? in.ConsumeIntegralInRange<int32_t>(-2, 6) : in.ConsumeIntegral<int32_t>();
        case 1: return in.ConsumeBool();
        default: return AnyFont(in);
    }
}

// Mostly a value of the kind the strip reads under the key.
PropertyValue ValueFor(const std::string& key, FuzzedDataProvider& in) {
    if (in.ConsumeIntegralInRange(0, 3) == 3) return AnyValue(in);
    if (key == "Style")
        return in.ConsumeBool() ? in.ConsumeIntegralInRange<int32_t>(-2, 6) : in.ConsumeIntegral<int32_t>();
    if (key == "Font") return AnyFont(in);
    return in.ConsumeBool();
}

std::string AnyKey(FuzzedDataProvider& in) {
    if (in.ConsumeIntegralInRange(0, 4) == 0) return in.ConsumeRandomLengthString(16);
    return in.PickValueInArray<std::string>({"Style", "Font", "ShowFocusRect", "DrawIcons"});
}

// What the bag must answer, kept beside it.
struct Model {
    std::map<std::string, PropertyValue> values;
    std::vector<std::string> order;
    void Write(const std::string& key, const PropertyValue& value, const PropertyValue& def) {
        if (std::find(order.begin(), order.end(), key) == order.end()) order.push_back(key);
        if (value == def)
            values.erase(key);
        else
            values[key] = value;
    }
    PropertyValue Read(const std::string& key, const PropertyValue& def) const {
        auto it = values.find(key);
        return it == values.end() || it->second.index() != def.index() ? def : it->second;
    }
};

// No window notifications are kept: the run makes windows by the million.
user32::WindowBackend quiet;

struct Frame {
    HWND frame = 0, client = 0;
    Frame() {
        // The strip takes the children whose class name holds "Form" for pages.
        user32::WNDCLASSA page;
        page.lpszClassName = "FuzzPageForm";
        user32::RegisterClassA(page);
        user32::WNDCLASSA cls;
        cls.lpszClassName = "FuzzFrame";
        user32::RegisterClassA(cls);
        frame = user32::CreateWindowExA(0, "FuzzFrame", "frame", WS_VISIBLE, 0, 0, 400, 200, 0);
        client =
            user32::CreateWindowExA(WS_EX_CLIENTEDGE, "MDIClient", "", WS_CHILD | WS_VISIBLE, 0, 30, 400, 150, frame);
    }
    ~Frame() {
        user32::DestroyWindow(frame);
        user32::UnregisterClassA("FuzzPageForm");
        user32::UnregisterClassA("FuzzFrame");
    }
    void Page(const std::string& title) {
        MDICREATESTRUCTA cs;
        cs.szClass = "FuzzPageForm";
        cs.szTitle = title.c_str();
        cs.style = WS_MAXIMIZE;
        user32::SendMessageA(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&cs));
    }
};

// The strip holds what the bag answers for each of its keys; a font that is
// missing or of the wrong kind leaves the strip's own font.
void CheckReads(const xsMDITabs& strip, const host::PropertyBag& bag) {
    FUZZ_CHECK(strip.Style() == std::get<int32_t>(bag.ReadProperty("Style", int32_t{4})));
    const auto stored = std::get<std::shared_ptr<StdFont>>(bag.ReadProperty("Font", std::shared_ptr<StdFont>()));
    FUZZ_CHECK(strip.Font() != nullptr);
    if (stored) FUZZ_CHECK(strip.Font() == stored);
    FUZZ_CHECK(strip.ShowFocusRect() == std::get<bool>(bag.ReadProperty("ShowFocusRect", false)));
    FUZZ_CHECK(strip.DrawIcons() == std::get<bool>(bag.ReadProperty("DrawIcons", true)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    user32::SetBackend(&quiet);
    FuzzedDataProvider in(data, size);
    const size_t live = gdi32::LiveObjectCount();
    {
        host::PropertyBag bag;
        Model model;
        const int writes = in.ConsumeIntegralInRange(1, 12);
        for (int i = 0; i < writes; ++i) {
            const std::string key = AnyKey(in);
            const PropertyValue value = ValueFor(key, in);
            const PropertyValue def = in.ConsumeIntegralInRange(0, 7) == 7 ? value : AnyValue(in);
            bag.WriteProperty(key, value, def);
            model.Write(key, value, def);
            FUZZ_CHECK(bag.WriteOrder() == model.order);
            for (const std::string& k : model.order) FUZZ_CHECK(bag.Has(k) == (model.values.count(k) != 0));
            const PropertyValue probe = AnyValue(in);
            FUZZ_CHECK(bag.ReadProperty(key, probe) == model.Read(key, probe));
        }

        Frame f;
        host::ControlHost h;
        h.parent = f.frame;
        // Mostly run mode, which attaches and draws (and is what input that
        // has run out gives).
        h.userMode = in.ConsumeIntegralInRange(0, 3) != 3;
        auto strip = xsMDITabs::Create(h);
        try {
            strip->ReadProperties(bag);
            CheckReads(*strip, bag);
            const int pages = 4 - in.ConsumeIntegralInRange(0, 4);
            for (int i = 0; i < pages; ++i) f.Page(in.ConsumeRandomLengthString(40));
            strip->DrawTabs(f.client);
        } catch (const ComponentError&) {
            // The component's own error: a font the platform cannot make (a
            // size or character set out of range) fails the paint pass.
        }

        // What the strip writes back reads back the same.
        host::PropertyBag saved;
        strip->WriteProperties(saved);
        host::ControlHost design;
        design.userMode = false;
        auto again = xsMDITabs::Create(design);
        again->ReadProperties(saved);
        CheckReads(*again, saved);
        FUZZ_CHECK(again->Style() == strip->Style());
        FUZZ_CHECK(again->ShowFocusRect() == strip->ShowFocusRect());
        FUZZ_CHECK(again->DrawIcons() == strip->DrawIcons());
        if (saved.Has("Font")) FUZZ_CHECK(again->Font() == strip->Font());

        strip->Terminate();
        strip.reset();
        again.reset();
    }
    FUZZ_CHECK(gdi32::LiveObjectCount() == live);
    return 0;
}
