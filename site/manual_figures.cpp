// The handbook's pictures, drawn by the site: a bar chart of a class's
// results, a line chart of typing speed over the weeks, or a program window
// as a screenshot shows it, each picture's numbers and colours picked from
// its chapter and lesson.
#include <cairo.h>
#include <glib.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "site/manual_pages.h"
#include "site/manual_text.h"

namespace site {

namespace {

// Every figure is 720 by 405 pixels, a 16:9 frame; all the chart margins below are measured from
// these sizes.
constexpr int kWidth = 720, kHeight = 405;

struct Rgb {
    double r, g, b;
};
// Six colours. Every use picks one with an index taken modulo 6, so any lesson number stays in
// range.
constexpr Rgb kColors[] = {{0.30, 0.60, 0.18}, {0.85, 0.40, 0.29}, {0.20, 0.47, 0.70},
                           {0.91, 0.70, 0.20}, {0.55, 0.35, 0.66}, {0.10, 0.55, 0.50}};

// A deterministic number source: the same seed always gives the same sequence, so a figure never
// changes between runs. Its state is 32 bits, and each step wraps modulo 2^32.
class Numbers {
  public:
    explicit Numbers(uint32_t seed) : state_(seed * 2246822519u + 7u) {}
    // Returns a value from lo to hi with both ends included, and needs hi to be at least lo. Each
    // call takes one linear congruential step, drops the low 8 bits and reduces by the size of the
    // range. For example, Between(55, 100) reduces modulo 46 and adds 55.
    int Between(int lo, int hi) {
        state_ = state_ * 1664525u + 1013904223u;
        return lo + static_cast<int>((state_ >> 8) % static_cast<uint32_t>(hi - lo + 1));
    }

  private:
    uint32_t state_;
};

void Color(cairo_t* cr, const Rgb& c, double alpha = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// Draws text in the current cairo source colour, so callers set the colour first. y is the
// vertical centre of the text; x is its left edge, or its centre when centred is true, worked out
// from the text's measured pixel width.
void Text(cairo_t* cr, const std::string& text, double x, double y, int size, bool centred = false) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("WenQuanYi Micro Hei");
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, text.c_str(), -1);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    cairo_move_to(cr, centred ? x - w / 2.0 : x, y - h / 2.0);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
}

void Background(cairo_t* cr, const std::string& title) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, kHeight);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.97, 0.99, 0.95);
    cairo_pattern_add_color_stop_rgb(sky, 1, 1, 1, 1);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    cairo_set_source_rgb(cr, 0.17, 0.35, 0.11);
    Text(cr, title, kWidth / 2.0, 24, 18, true);
}

// Draws steps + 1 grid lines from the bottom up, with the bottom line darker to serve as the axis.
// Labels use integer division: 5 steps up to 100 give 0, 20, … 100, and 4 steps up to 40 give 0,
// 10, … 40.
void Axes(cairo_t* cr, double left, double top, double right, double bottom, int steps, int top_value) {
    cairo_set_line_width(cr, 1);
    for (int i = 0; i <= steps; ++i) {
        const double y = bottom - (bottom - top) * i / steps;
        cairo_set_source_rgb(cr, i ? 0.88 : 0.4, i ? 0.9 : 0.4, i ? 0.86 : 0.4);
        cairo_move_to(cr, left, y + 0.5);
        cairo_line_to(cr, right, y + 0.5);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.45, 0.5, 0.42);
        Text(cr, std::to_string(top_value * i / steps), left - 30, y, 12);
    }
}

// Values are drawn class by class, first bar then second, so reordering these loops changes every
// bar chart.
void BarChart(cairo_t* cr, const manual::Chapter& c, int lesson, Numbers& n) {
    Background(cr, std::string("“") + c.lessons[lesson - 1] + "”课后检测：各班完成情况");
    const char* classes[] = {"一班", "二班", "三班", "四班", "五班", "六班"};
    const double left = 80, top = 60, right = kWidth - 30, bottom = kHeight - 50;
    Axes(cr, left, top, right, bottom, 5, 100);
    // A slot is 610 / 6, about 101.7 pixels wide, and each bar takes about 32.8 of that.
    const double slot = (right - left) / 6;
    for (int i = 0; i < 6; ++i) {
        for (int part = 0; part < 2; ++part) {
            const int value = n.Between(55, 100);
            const double h = (bottom - top) * value / 100.0;
            const double x = left + slot * i + 14 + part * (slot - 28) / 2;
            // The second bar's colour sits three places further along the six colours, so the two
            // bars of a class never share a colour.
            Color(cr, kColors[(lesson + part * 3) % 6]);
            cairo_rectangle(cr, x, bottom - h, (slot - 28) / 2 - 4, h);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 0.25, 0.25, 0.25);
            Text(cr, std::to_string(value), x + (slot - 28) / 4 - 2, bottom - h - 10, 11, true);
        }
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
        Text(cr, classes[i], left + slot * (i + 0.5), bottom + 16, 13, true);
    }
}

// Each line starts between 4 and 12 and gains 0 to 6 a week, capped at 40, so it never falls. For
// example, a start of 10 with gains of 3, 0 and 6 plots 13, 13 and 19.
void LineChart(cairo_t* cr, const manual::Chapter& c, int lesson, Numbers& n) {
    Background(cr, std::string(c.shortTitle) + "：三个小组八周的练习得分");
    const double left = 80, top = 60, right = kWidth - 40, bottom = kHeight - 50;
    Axes(cr, left, top, right, bottom, 4, 40);
    for (int line = 0; line < 3; ++line) {
        Color(cr, kColors[(lesson + line) % 6]);
        cairo_set_line_width(cr, 3);
        int value = n.Between(4, 12);
        for (int week = 0; week < 8; ++week) {
            value = std::min(40, value + n.Between(0, 6));
            const double x = left + (right - left) * week / 7, y = bottom - (bottom - top) * value / 40.0;
            // The first week starts a new subpath, so no line joins onto the end of the previous
            // one.
            week ? cairo_line_to(cr, x, y) : cairo_move_to(cr, x, y);
        }
        cairo_stroke(cr);
    }
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    for (int week = 0; week < 8; ++week)
        Text(cr, "第" + std::to_string(week + 1) + "周", left + (right - left) * week / 7, bottom + 16, 12, true);
}

void Window(cairo_t* cr, const manual::Chapter& c, int lesson, Numbers& n) {
    Background(cr, std::string("示意：") + c.lessons[lesson - 1]);
    const double x = 40, y = 50, w = kWidth - 80, h = kHeight - 80;
    cairo_set_source_rgba(cr, 0, 0, 0, 0.12);
    cairo_rectangle(cr, x + 5, y + 5, w, h);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    Color(cr, kColors[lesson % 6]);
    cairo_rectangle(cr, x, y, w, 30);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    Text(cr, c.lessons[lesson - 1], x + 14, y + 15, 14);
    cairo_set_source_rgb(cr, 0.93, 0.94, 0.92);
    cairo_rectangle(cr, x, y + 30, w, 34);
    cairo_fill(cr);
    for (int b = 0; b < 7; ++b) {
        Color(cr, kColors[(lesson + b) % 6], 0.8);
        cairo_rectangle(cr, x + 12 + b * 40, y + 36, 28, 22);
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 0.95, 0.97, 0.94);
    cairo_rectangle(cr, x, y + 64, 150, h - 64);
    cairo_fill(cr);
    for (int row = 0; row < 9; ++row) {
        cairo_set_source_rgb(cr, 0.75, 0.8, 0.72);
        cairo_rectangle(cr, x + 14, y + 80 + row * 28, n.Between(60, 120), 10);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.82, 0.84, 0.82);
        // With w at 640, these widths fall between 200 and 440. The red mark's position depends on
        // all eighteen draws made before it.
        cairo_rectangle(cr, x + 170, y + 80 + row * 28, n.Between(200, static_cast<int>(w) - 200), 10);
        cairo_fill(cr);
    }
    // The place the lesson points at, circled in red as a teacher marks a screenshot.
    const double cx = x + 190 + n.Between(0, 300), cy = y + 120 + n.Between(0, 150);
    cairo_set_source_rgb(cr, 0.86, 0.16, 0.12);
    cairo_set_line_width(cr, 3);
    // The arc is built in coordinates stretched 1.8 times horizontally, which makes an ellipse 108
    // by 60. Restoring before the stroke keeps the three-pixel pen unstretched.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1.8, 1);
    cairo_arc(cr, 0, 0, 30, 0, 2 * G_PI);
    cairo_restore(cr);
    cairo_stroke(cr);
    Text(cr, "点这里", cx + 60, cy - 30, 15);
}

// Appends each PNG chunk, in order, to the std::string passed to
// cairo_surface_write_to_png_stream.
cairo_status_t Append(void* out, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Chapter and lesson count from 1 and must already be in range. The seed chapter * 100 + lesson
// fixes each figure's numbers; chapter 2, lesson 3 seeds 203.
std::string Draw(int chapter, int lesson) {
    const manual::Chapter& c = manual::Chapters()[chapter - 1];
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    Numbers n(static_cast<uint32_t>(chapter * 100 + lesson));
    // Chapter 2 gives a bar chart for lesson 1, a line chart for lesson 2 and a window for lesson
    // 3.
    switch ((chapter + lesson) % 3) {
        case 0: BarChart(cr, c, lesson, n); break;
        case 1: LineChart(cr, c, lesson, n); break;
        default: Window(cr, c, lesson, n); break;
    }
    cairo_destroy(cr);
    std::string png;
    cairo_surface_write_to_png_stream(surface, Append, &png);
    cairo_surface_destroy(surface);
    return png;
}

}  // namespace

std::string ManualFigure(const std::string& name) {
    int chapter = 0, lesson = 0, used = 0;
    // sscanf's count does not include %n. If ".png" fails to match, %n is never stored and used
    // stays 0. Comparing used with the size rejects trailing text such as "1-2.png.bak", and the
    // final comparison rejects other spellings such as "01-2.png" or " 1-2.png".
    if (std::sscanf(name.c_str(), "%d-%d.png%n", &chapter, &lesson, &used) != 2 ||
        used != static_cast<int>(name.size()) || chapter < 1 || chapter > kManualChapters || lesson < 1 ||
        lesson > static_cast<int>(manual::Chapters()[chapter - 1].lessons.size()) ||
        name != std::to_string(chapter) + "-" + std::to_string(lesson) + ".png")
        return {};
    // Drawn once a run: ten pages asking for the same picture get the same bytes.
    static std::map<std::string, std::string> drawn;
    auto found = drawn.find(name);
    // The map only grows, and holds at most one entry for each valid chapter and lesson.
    if (found == drawn.end()) found = drawn.emplace(name, Draw(chapter, lesson)).first;
    return found->second;
}

}  // namespace site
