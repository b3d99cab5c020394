/*
 * Describes the designer's insertion tools in one table built on first use, and looks tools up by
 * code. Each entry ties an action name and hint to a tool code, the element kind it inserts, a
 * cursor resource and the page it is grouped on. toolPageCaption gives each page its caption.
 */
#include "tools.h"

#include "definition.h"

namespace brix::report::design {

QString toolPageCaption(ToolPage page) {
    // A value outside ToolPage falls through to an empty caption.
    switch (page) {
    case PageData:
        return QStringLiteral("Datové prvky");
    case PageVariables:
        return QStringLiteral("Proměnné");
    case PageFunctions:
        return QStringLiteral("Funkce");
    case PageGraphics:
        return QStringLiteral("Grafické prvky");
    case PageDetails:
        return QStringLiteral("Detaily");
    }
    return QString();
}

const std::vector<ToolInfo>& tools() {
    // A function-local static is built once, on the first call. The returned reference and the
    // pointers toolInfo hands out stay valid for the rest of the program.
    static const std::vector<ToolInfo> kTools{
        {"ActionDb", u"Prvek databáze", ToolDb, KindField, "CURSOR_DB", PageData},
        {"ActionLb", u"Popis prvku databáze", ToolLb, KindFieldLabel, "CURSOR_LB", PageData},
        {"ActionPar", u"Parametr sestavy", ToolPar, KindParameter, "CURSOR_PAR", PageData},
        {"ActionDate", u"Datum tisku", ToolDate, KindVariable, "CURSOR_DATE", PageVariables},
        {"ActionTime", u"Čas tisku", ToolTime, KindVariable, "CURSOR_TIME", PageVariables},
        {"ActionRadek", u"Pořadové číslo řádku", ToolRadek, KindVariable, "CURSOR_CISR",
         PageVariables},
        {"ActionStr", u"Pořadové číslo strany", ToolStr, KindVariable, "CURSOR_CISS",
         PageVariables},
        {"ActionStrCelk", u"Celkový počet stran", ToolStrCelk, KindVariable, "CURSOR_CELK",
         PageVariables},
        {"ActionRadSk", u"Číslo řádku ve skupině", ToolRadSk, KindVariable, "CURSOR_CRSK",
         PageVariables},
        {"ActionSkCis", u"Pořadové číslo skupiny", ToolSkCis, KindVariable, "CURSOR_CISK",
         PageVariables},
        {"ActionFn", u"Uživatelská funkce", ToolFn, KindFunction, "CURSOR_FN", PageFunctions},
        {"ActionGrText", u"Grafický text", ToolGrText, KindLabel, "CURSOR_TEXT", PageGraphics},
        {"ActionGrCara", u"Úsečka", ToolGrCara, KindLine, "CURSOR_CARA", PageGraphics},
        {"ActionGrRect", u"Obdélník", ToolGrRect, KindRectangle, "CURSOR_RAM0", PageGraphics},
        {"ActionRoRect", u"Zaoblený obdélník", ToolRoRect, KindRoundRect, "CURSOR_RAM1",
         PageGraphics},
        {"ActionElip", u"Elipsa", ToolElip, KindEllipse, "CURSOR_RAM2", PageGraphics},
        {"ActionObr", u"Obrázek", ToolObr, KindPicture, "CURSOR_OBR", PageGraphics},
        {"ActionBarc", u"Čárový kód", ToolBarc, KindBarcode, "CURSOR_BARC", PageGraphics},
        {"ActionPaintB", u"Kreslicí plocha", ToolPaintB, KindPaintBox, "CURSOR_PBOX", PageGraphics},
        {"ActionDetail", u"Detail sestavy", ToolDetail, KindDetail, "CURSOR_DET", PageDetails},
    };
    return kTools;
}

const ToolInfo* toolInfo(int code) {
    // Linear search over the table. A code with no entry, such as ToolSelect, gives nullptr.
    for (const ToolInfo& t : tools())
        if (t.code == code) return &t;
    return nullptr;
}

bool isVariableTool(int code) {
    // Relies on the seven variable tool codes being contiguous, from ToolDate (8000) to ToolSkCis
    // (8006). Another variable tool must be numbered inside this range to be recognised.
    return code >= ToolDate && code <= ToolSkCis;
}

} // namespace brix::report::design
