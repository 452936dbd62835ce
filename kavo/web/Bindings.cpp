// The page's entry points: one Page object that owns the three canvases and the page's
// state; each reaction returns the view as a plain script object.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstddef>
#include <string>

#include "kavo/figure/Figure.h"
#include "kavo/figure/MotionGraphs.h"
#include "kavo/languages/Catalogue.h"
#include "kavo/web/HtmlCanvas.h"
#include "kavo/web/WebPage.h"

namespace kavo::web {

namespace {

using emscripten::val;

// The page's script knows the canvases by these slots.
constexpr int kFigureSlot = 0;
constexpr int kVelocitySlot = 1;
constexpr int kDisplacementSlot = 2;

val ToVal(const PageView& view) {
    val out = val::object();
    val planes = val::array();
    for (std::size_t i = 0; i < view.planes.size(); ++i) {
        val plane = val::object();
        plane.set("used", view.planeUsed[i]);
        plane.set("forcesShown", view.planes[i].forcesShown);
        plane.set("weight", view.planes[i].weight);
        plane.set("along", view.planes[i].along);
        plane.set("across", view.planes[i].across);
        planes.call<void>("push", plane);
    }
    out.set("planes", planes);
    out.set("results", view.results);
    out.set("accel", view.accel);
    val equations = val::array();
    for (const std::string& e : view.equations) {
        equations.call<void>("push", e);
    }
    out.set("equations", equations);
    out.set("secondEquation", view.secondEquation);
    out.set("thirdEquation", view.thirdEquation);
    out.set("motionShown", view.motionShown);
    out.set("initialVelocity", view.initialVelocity);
    out.set("time", view.time);
    out.set("timeBar", view.timeBar);
    out.set("velocity", view.velocity);
    out.set("displacement", view.displacement);
    out.set("playing", view.playing);
    out.set("stopMessage", view.stopMessage);
    val messages = val::array();
    for (const engine::Message& m : view.messages) {
        val message = val::object();
        message.set("text", m.text);
        message.set("title", m.title);
        messages.call<void>("push", message);
    }
    out.set("messages", messages);
    return out;
}

languages::Language LanguageOf(int number) {
    return number >= 0 && number <= 2 ? static_cast<languages::Language>(number)
                                      : languages::kStartLanguage;
}

class Page {
  public:
    explicit Page(double seed)
        : figure_(kFigureSlot, figure::kFigureScale, figure::kMassColour),
          velocity_(kVelocitySlot, figure::kDesignedGraphScale, figure::Rgb{0, 0, 0}),
          displacement_(kDisplacementSlot, figure::kDesignedGraphScale,
                        figure::kDisplacementGraphFill),
          page_(figure_, velocity_, displacement_, static_cast<std::uint64_t>(seed)) {}

    void SetLanguage(int language) { page_.SetLanguage(LanguageOf(language)); }
    val MassTyped(int plane, const std::string& text) { return ToVal(page_.MassTyped(plane, text)); }
    val PlaneSwitched(int plane, bool on) { return ToVal(page_.PlaneSwitched(plane, on)); }
    val AngleChosen(int plane, const std::string& text) {
        return ToVal(page_.AngleChosen(plane, text));
    }
    void AngleTyped(int plane, const std::string& text) { page_.AngleTyped(plane, text); }
    val GenerateMasses() {
        val view = ToVal(page_.GenerateMasses());
        val masses = val::array();
        for (const std::string& m : page_.MassTexts()) {
            masses.call<void>("push", m);
        }
        view.set("masses", masses);
        return view;
    }
    val Calculate() { return ToVal(page_.Calculate()); }
    val MotionEntered(const std::string& vo, const std::string& t) {
        return ToVal(page_.MotionEntered(vo, t));
    }
    val TimeBarMoved(int position) { return ToVal(page_.TimeBarMoved(position)); }
    val PlayOrPause(double clockS) { return ToVal(page_.PlayOrPause(clockS)); }
    val SetSpeed(int index, double clockS) { return ToVal(page_.SetSpeed(index, clockS)); }
    val Frame(double clockS) { return ToVal(page_.Frame(clockS)); }
    val View() { return ToVal(page_.View()); }
    void Redraw() { page_.Redraw(); }

  private:
    HtmlCanvas figure_;
    HtmlCanvas velocity_;
    HtmlCanvas displacement_;
    WebPage page_;
};

// Every catalogue text in a language, by the id's name.
val Texts(int language) {
    val out = val::object();
    for (std::size_t n = 0; n < languages::kTextCount; ++n) {
        const auto id = static_cast<languages::TextId>(n);
        out.set(std::string(languages::TextName(id)),
                std::string(languages::Text(id, LanguageOf(language))));
    }
    return out;
}

}  // namespace

EMSCRIPTEN_BINDINGS(kavo_page) {
    emscripten::function("texts", &Texts);
    emscripten::class_<Page>("Page")
        .constructor<double>()
        .function("setLanguage", &Page::SetLanguage)
        .function("massTyped", &Page::MassTyped)
        .function("planeSwitched", &Page::PlaneSwitched)
        .function("angleChosen", &Page::AngleChosen)
        .function("angleTyped", &Page::AngleTyped)
        .function("generateMasses", &Page::GenerateMasses)
        .function("calculate", &Page::Calculate)
        .function("motionEntered", &Page::MotionEntered)
        .function("timeBarMoved", &Page::TimeBarMoved)
        .function("playOrPause", &Page::PlayOrPause)
        .function("setSpeed", &Page::SetSpeed)
        .function("frame", &Page::Frame)
        .function("view", &Page::View)
        .function("redraw", &Page::Redraw);
}

}  // namespace kavo::web
