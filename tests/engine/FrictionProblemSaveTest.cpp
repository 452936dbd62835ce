// Two problems with friction saved one after the other into one file, in each interface
// language, as the window does it: "Calc", the motion panel at 5 s, then the statement and
// results composed and appended. The bytes are compared with hand-written Windows-1252 files
// in tests/data/friction-example:
//   the worked example (10, 20, 30 kg; 30° and 60°) with µk 0.1 and µs 0.2 on the inclined
//   planes and µ 0.1 on the table slides from rest, its results box as "Calc" wrote it;
//   10 kg on a 20° plane with µ 0.5, thrown down at 3 m/s, stops and is held there, saved
//   with the results box emptied.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "kavo/engine/FrictionTexts.h"
#include "kavo/engine/MotionPanel.h"
#include "kavo/problems/ProblemFile.h"

namespace fs = std::filesystem;

namespace kavo::engine {
namespace {

using languages::Language;
using Mu = FrictionCoefficients;

std::string ReadBytes(const fs::path& path) {
    std::ostringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return std::move(bytes).str();
}

class FrictionSave : public testing::TestWithParam<Language> {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kavo-friction-save-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << pattern;
        folder_ = pattern;
    }
    void TearDown() override {
        if (!folder_.empty()) {
            fs::remove_all(folder_);
        }
    }

    // "Calc", the motion panel at 5 s from vo, and the save; keepResults false empties the box.
    void Save(const char* caseCode, const std::array<PlaneInput, 3>& inputs,
              const FrictionCoefficientsPerPlane& mu, const char* vo, bool keepResults) {
        const Language language = GetParam();
        Problem problem;
        problem.CaseCode = caseCode;
        problem.OpPla = {true, caseCode[0] == '1', caseCode[1] == '1'};
        const FrictionCalculation calc = CalculateWithFriction(problem, inputs, mu, language);
        ASSERT_TRUE(calc.ok);
        const MotionReadout motion = ReadMotionWithFriction(vo, "5", FrictionSystemOf(problem, mu));
        ASSERT_TRUE(motion.accepted);

        ProblemWindowTexts window;
        window.addMotion = true;
        window.timeBarPosition = motion.barPosition.value_or(0);
        window.timeText = "5";
        window.initialVelocityText = vo;
        window.resultsText = keepResults ? calc.resultsText : "";
        window.velocityText = motion.velocityText;
        window.displacementText = motion.displacementText;
        ProblemRecord record;
        ComposeProblemTextWithFriction(problem, mu, calc.solution, window, record, language);
        const problems::ProblemWriteResult written =
            problems::WriteProblemFile(record.statement, record.results, File(), language);
        ASSERT_TRUE(written.ok) << written.error;
    }

    fs::path File() const { return folder_ / "friction.txt"; }

    fs::path folder_;
};

TEST_P(FrictionSave, WritesCoefficientsNormalAndFrictionForcesInWindows1252) {
    Save("11", {{{"10", "30"}, {"20", ""}, {"30", "60"}}},
         {Mu{0.1, 0.2}, Mu::Same(0.1), Mu{0.1, 0.2}}, "0", true);
    Save("00", {{{"10", "20"}, {"", ""}, {"", ""}}}, {Mu::Same(0.5), Mu{}, Mu{}}, "-3", false);

    constexpr std::array<const char*, 3> kTags = {"en", "ca", "es"};  // in the order of Language
    const fs::path golden = fs::path(KAVO_TEST_DATA_DIR) / "friction-example" /
                            (std::string(kTags[static_cast<std::size_t>(GetParam())]) + ".txt");
    const std::string expected = ReadBytes(golden);
    ASSERT_FALSE(expected.empty()) << golden;
    EXPECT_EQ(ReadBytes(File()), expected) << "compare with " << golden;
}

std::string LanguageName(const testing::TestParamInfo<Language>& row) {
    constexpr std::array<const char*, 3> kNames = {"english", "catalan", "spanish"};
    return kNames[static_cast<std::size_t>(row.param)];
}

INSTANTIATE_TEST_SUITE_P(Languages, FrictionSave,
                         testing::Values(Language::English, Language::Catalan, Language::Spanish),
                         LanguageName);

}  // namespace
}  // namespace kavo::engine
