// The answer key as a table for spreadsheets: plain UTF-8, a header row, one row per
// problem, fields quoted as RFC 4180 has it, rows ended by CR LF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kavo/worksheet/Sheet.h"

namespace kavo::worksheet {

// Columns: the version's code when the options ask for versions, problem, case, m1..m3
// (kg), alpha and beta (degrees), t and v0 with the motion question, then a, T1, T2 (and V,
// DX) as the key's values give them, and the statement. A field that does not apply (a
// plane that takes no part, T2 with two bodies) is empty. Numbers always have a decimal
// point: the table is data for programs, whatever mark the sheet prints.
std::string KeyCsv(const Sheet& sheet);
// Every version of one set of options in one table, a version after the other.
std::string KeyCsv(const std::vector<Sheet>& versions);
std::string KeyCsv(const std::vector<const Sheet*>& versions);

// A field as RFC 4180 writes it: in double quotes, quotes doubled, when it holds a comma,
// a quote or a line break; as it is otherwise.
std::string CsvField(std::string_view text);

}  // namespace kavo::worksheet
