#include "kavo/web/HtmlCanvas.h"

#include <emscripten.h>

#include <string>

// The page's script draws (and, when asked, records) one call: kind, two points, radius,
// outline and fill as 0xRRGGBB, line width, text and the user system in force.
EM_JS(void, kavo_canvas_call,
      (int id, int kind, double ax, double ay, double bx, double by, double radius, int colour,
       int fill, int width, const char* text, double left, double top, double sw, double sh),
      {
          Module.kavoCanvasCall(id, kind, ax, ay, bx, by, radius, colour, fill, width,
                                text ? UTF8ToString(text) : "", left, top, sw, sh);
      })

namespace kavo::web {

namespace {

int Packed(figure::Rgb c) {
    return (c.r << 16) | (c.g << 8) | c.b;
}

}  // namespace

HtmlCanvas::HtmlCanvas(int id, figure::UserScale scale, figure::Rgb fill)
    : id_(id), scale_(scale), fill_(fill) {}

void HtmlCanvas::Send(Kind kind, figure::Point a, figure::Point b, double radius,
                      figure::Rgb colour, figure::Rgb fill, std::string_view text) {
    // Only a text call carries a string across; the rest pass none.
    const std::string zeroEnded(text);
    kavo_canvas_call(id_, kind, a.x, a.y, b.x, b.y, radius, Packed(colour), Packed(fill), width_,
                     kind == kText ? zeroEnded.c_str() : nullptr, scale_.left, scale_.top,
                     scale_.width, scale_.height);
}

void HtmlCanvas::Clear() {
    current_ = {0, 0};
    Send(kClear, current_, current_, 0, {}, {}, {});
}

void HtmlCanvas::LineTo(figure::Point to, figure::Rgb colour) {
    const figure::Point from = current_;
    current_ = to;
    Send(kLine, from, to, 0, colour, {}, {});
}

void HtmlCanvas::FilledBox(figure::Point corner1, figure::Point corner2, figure::Rgb fill,
                           figure::Rgb outline) {
    current_ = corner2;
    Send(kBox, corner1, corner2, 0, outline, fill, {});
}

void HtmlCanvas::FilledCircle(figure::Point centre, double radiusX, figure::Rgb fill,
                              figure::Rgb outline) {
    current_ = centre;
    Send(kCircle, centre, centre, radiusX, outline, fill, {});
}

void HtmlCanvas::Text(std::string_view utf8) {
    Send(kText, current_, current_, 0, {}, {}, utf8);
}

}  // namespace kavo::web
