// The worked example (10, 20, 30 kg; 30° and 60°) solved and saved in each interface language
// and each choice of planes, as the window does it: "Calc", the motion panel at 5 s, then
// ComposeProblemText and WriteProblemFile into a real file. The bytes are compared with
// Windows-1252 copies kept in tests/data/worked-example.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "kavo/engine/Calculation.h"
#include "kavo/engine/MotionPanel.h"
#include "kavo/engine/Texts.h"
#include "kavo/problems/ProblemFile.h"

namespace fs = std::filesystem;

namespace kavo::engine {
namespace {

using languages::Language;

std::string ReadBytes(const fs::path& path) {
    std::ostringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return std::move(bytes).str();
}

// A fresh folder of its own for each case, removed whole afterwards.
class InTempFolder : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kavo-problem-save-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << pattern;
        folder_ = pattern;
    }
    void TearDown() override {
        if (!folder_.empty()) {
            fs::remove_all(folder_);
        }
    }
    fs::path folder_;
};

struct SaveCase {
    std::string name;
    Language language;
    const char* tag;  // the golden file's prefix
    const char* caseCode;
    const char* initialVelocity;  // IdV0 as typed: "0" asks from rest, anything else moving
};

void PrintTo(const SaveCase& row, std::ostream* out) {
    *out << row.name;
}

class WorkedExampleSave : public InTempFolder, public testing::WithParamInterface<SaveCase> {};

TEST_P(WorkedExampleSave, WritesTheStatementAndResultsOfItsLanguage) {
    const SaveCase& c = GetParam();
    Problem problem;
    problem.CaseCode = c.caseCode;
    problem.OpPla = {true, c.caseCode[0] == '1', c.caseCode[1] == '1'};
    const Calculation calc =
        Calculate(problem, {{{"10", "30"}, {"20", ""}, {"30", "60"}}}, c.language);
    ASSERT_TRUE(calc.ok);
    const MotionReadout motion = ReadMotion(c.initialVelocity, "5", problem.Accel);
    ASSERT_TRUE(motion.accepted);
    ASSERT_EQ(motion.barPosition, 50);

    ProblemWindowTexts window;
    window.addMotion = true;
    window.timeBarPosition = *motion.barPosition;
    window.timeText = "5";
    window.initialVelocityText = c.initialVelocity;
    window.resultsText = calc.resultsText;
    window.velocityText = motion.velocityText;
    window.displacementText = motion.displacementText;
    ProblemRecord record;
    ComposeProblemText(problem, window, record, c.language);

    const fs::path file = folder_ / "lesson.txt";
    const problems::ProblemWriteResult written =
        problems::WriteProblemFile(record.statement, record.results, file, c.language);
    ASSERT_TRUE(written.ok) << written.error;
    const fs::path golden = fs::path(KAVO_TEST_DATA_DIR) / "worked-example" /
                            (std::string(c.tag) + "-" + c.caseCode + ".txt");
    const std::string expected = ReadBytes(golden);
    ASSERT_FALSE(expected.empty()) << golden;
    EXPECT_EQ(ReadBytes(file), expected) << "compare with " << golden;
}

// Every language with every case; without the horizontal plane the system starts moving at
// 2 m/s, with it from rest, so both motion questions appear in each language.
std::vector<SaveCase> AllSaveCases() {
    constexpr std::array<const char*, 3> kTags = {"en", "ca", "es"};  // in the order of Language
    std::vector<SaveCase> cases;
    for (const Language language : {Language::English, Language::Catalan, Language::Spanish}) {
        const char* tag = kTags[static_cast<std::size_t>(language)];
        for (const char* code : {"11", "10", "01", "00"}) {
            cases.push_back({std::string(tag) + "_case_" + code, language, tag, code,
                             code[0] == '1' ? "0" : "2"});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndPlanes, WorkedExampleSave, testing::ValuesIn(AllSaveCases()),
                         [](const auto& row) { return row.param.name; });

// A character Windows-1252 has no byte for is refused before the file is touched: an existing
// file keeps its bytes, a missing one is not made, and the message names the character.
struct RefusalCase {
    const char* name;
    Language language;
    const char* statement;
    const char* results;
    const char* message;
};

void PrintTo(const RefusalCase& row, std::ostream* out) {
    *out << row.name;
}

class UnfitCharacterSave : public InTempFolder, public testing::WithParamInterface<RefusalCase> {};

TEST_P(UnfitCharacterSave, IsRefusedWithAMessageAndWritesNothing) {
    const RefusalCase& c = GetParam();
    const fs::path existing = folder_ / "existing.txt";
    const std::string before = "Una masa\r\n\r\nR: a = 1\r\n";
    std::ofstream(existing, std::ios::binary) << before;
    const fs::path missing = folder_ / "missing.txt";

    for (const fs::path& file : {existing, missing}) {
        const problems::ProblemWriteResult written =
            problems::WriteProblemFile(c.statement, c.results, file, c.language);
        EXPECT_FALSE(written.ok) << file;
        EXPECT_EQ(written.error, c.message);
    }
    EXPECT_EQ(ReadBytes(existing), before);
    EXPECT_FALSE(fs::exists(missing));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, UnfitCharacterSave,
    testing::Values(
        RefusalCase{"spanish_arrow_typed_in_the_results_box", Language::Spanish,
                    "Una masa de 10 kg\r\n", "\r\na → 3.43 m/s²\r\n",
                    "El problema contiene el carácter «→» (U+2192), que un fichero de problemas "
                    "(Windows-1252) no puede contener. Cámbielo y vuelva a guardar."},
        RefusalCase{"catalan_greek_letter_in_the_statement", Language::Catalan,
                    "Una massa de 10 kg sobre un pla d'angle α\r\n", "a = 1\r\n",
                    "El problema conté el caràcter «α» (U+03B1), que un fitxer de problemes "
                    "(Windows-1252) no pot contenir. Canvieu-lo i torneu a desar."},
        RefusalCase{"english_character_beyond_the_basic_plane", Language::English,
                    "A mass of 10 kg\r\n", "a = 3.43 m/s² \xF0\x9F\x98\x80\r\n",
                    "The problem contains the character “\xF0\x9F\x98\x80” (U+1F600), which a "
                    "problem file (Windows-1252) cannot hold. Change it and save again."}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace kavo::engine
