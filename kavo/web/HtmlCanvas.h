// The Canvas of an HTML canvas element: every call goes to the page's script, which draws
// it at the device pixel ratio (sharp on any screen) and can keep a record of the calls
// with the same fields a recording canvas keeps.
#pragma once

#include <string_view>

#include "kavo/figure/Canvas.h"

namespace kavo::web {

class HtmlCanvas final : public figure::Canvas {
  public:
    // `id` names the element's slot in the page's script.
    HtmlCanvas(int id, figure::UserScale scale, figure::Rgb fill);

    void SetScale(const figure::UserScale& scale) override { scale_ = scale; }
    figure::UserScale Scale() const override { return scale_; }
    void Clear() override;
    figure::Point CurrentPosition() const override { return current_; }
    void MoveTo(figure::Point position) override { current_ = position; }
    void LineTo(figure::Point to, figure::Rgb colour) override;
    void FilledBox(figure::Point corner1, figure::Point corner2, figure::Rgb fill,
                   figure::Rgb outline) override;
    void FilledCircle(figure::Point centre, double radiusX, figure::Rgb fill,
                      figure::Rgb outline) override;
    void Text(std::string_view utf8) override;
    void SetLineWidth(int pixels) override { width_ = pixels; }
    int LineWidth() const override { return width_; }
    void SetFillColour(figure::Rgb colour) override { fill_ = colour; }
    figure::Rgb FillColour() const override { return fill_; }

  private:
    enum Kind { kClear = 0, kLine = 1, kBox = 2, kCircle = 3, kText = 4 };
    void Send(Kind kind, figure::Point a, figure::Point b, double radius, figure::Rgb colour,
              figure::Rgb fill, std::string_view text);

    int id_;
    figure::UserScale scale_;
    figure::Rgb fill_;
    figure::Point current_;
    int width_ = 1;
};

}  // namespace kavo::web
