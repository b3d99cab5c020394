#pragma once
// The designer's insertion tools: one table of the twenty tools with their action names,
// hints, codes, the element kind each makes and its cursor resource, and the tool pages.

#include <QString>

#include <vector>

namespace brix::report::design {

enum ToolCode {
    ToolSelect = 0,
    ToolGrText = 1,
    ToolGrCara = 2,
    ToolGrRect = 3,
    ToolRoRect = 4,
    ToolElip = 5,
    ToolObr = 6,
    ToolBarc = 7,
    ToolPaintB = 8,
    ToolDb = 2000,
    ToolLb = 4000,
    ToolPar = 6000,
    ToolDate = 8000,
    ToolTime = 8001,
    ToolRadek = 8002,
    ToolStr = 8003,
    ToolStrCelk = 8004,
    ToolRadSk = 8005,
    ToolSkCis = 8006,
    ToolFn = 10000,
    ToolDetail = 12000,
};

// The pages the tools are grouped on.
enum ToolPage { PageData, PageVariables, PageFunctions, PageGraphics, PageDetails };
QString toolPageCaption(ToolPage page); // "Datové prvky", "Proměnné", ...

struct ToolInfo {
    const char* action; // "ActionDb"
    const char16_t* hint;
    int code;
    int kind;           // element kind it inserts
    const char* cursor; // "CURSOR_DB"
    ToolPage page;
};
const std::vector<ToolInfo>& tools();
const ToolInfo* toolInfo(int code);
bool isVariableTool(int code);
// The cursor resource of paste mode.
inline const char* kPasteCursor = "CURSOR_INS";

} // namespace brix::report::design
