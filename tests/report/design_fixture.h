/*
 * Builds the designer tests' report fixture: a template as text lines and a ListBridge holding the
 * data it lists. designTemplate's list puts the header lines first, then the element lines
 * produced by textLine. designData's list puts four typed columns first, then three rows built in
 * memory. Each call returns a new list or bridge, and the caller owns the returned bridge.
 */
#pragma once
// A report to design in the designer's tests: a product list (number, name, price, a date)
// over rows in memory, with two parameters and its template of lines (A4 portrait, margins 50:
// a printable width of 726; grid 8 shown and snapped).

#include "bridge.h"
#include "export_fixture.h"
#include "sestava.h"

#include <QStringList>

#include <memory>

namespace brix::test {

inline QStringList designTemplate() {
    QStringList t{QStringLiteral("I,0,\"Ceník zboží\""),
                  QStringLiteral("I,1,5,42,5"),
                  QStringLiteral("I,2,0,826,1169,50,50,70,70,1,0"),
                  QStringLiteral("I,3,0,1,40,0"),
                  QStringLiteral("I,3,1,1,40,0"),
                  QStringLiteral("I,3,2,1,30,0"),
                  QStringLiteral("I,3,3,1,20,0"),
                  QStringLiteral("I,3,4,1,20,0"),
                  QStringLiteral("I,5,0"),
                  QStringLiteral("I,6,0,8,8,0,1,1,1"),
                  QStringLiteral("I,7,0,0,1,0,0,0,0,"),
                  QStringLiteral("F,0,Celkem,\"Součet cen\",0,\"0\",0,\"#3\",2,15,2,2")};
    // The element lines go after every header line, each appended in turn to the same list.
    t << textLine("Z", 1, "0", 0, 0, 400, 30, "Arial", 14, 0, 1, 0, 0,
                  QStringLiteral("CENÍK ZBOŽÍ"));
    t << textLine("H", 1, "0", 100, 20, 80, 18, "Arial", 10, 0, 1, 0, 8, QStringLiteral("Číslo"));
    t << textLine("H", 1, "0", 200, 10, 120, 18, "Arial", 10, 0, 1, 0, 8, QStringLiteral("Název"));
    t << textLine("T", 2, "0", 100, 0, 80, 18, "Arial", 10, 0, 0, 1, 0, QString());
    t << textLine("T", 2, "1", 200, 0, 300, 18, "Arial", 10, 0, 0, 0, 0, QString());
    t << textLine("T", 2, "2", 520, 0, 120, 18, "Arial", 10, 0, 0, 1, 0, QString());
    t << textLine("K", 6, "Celkem", 520, 0, 120, 18, "Arial", 10, 0, 1, 1, 0, QString());
    t << textLine("P", 5, "3", 600, 2, 100, 16, "Arial", 8, 0, 0, 1, 0, QStringLiteral("%d"));
    return t;
}

inline std::unique_ptr<report::ListBridge> designData() {
    auto b = std::make_unique<report::ListBridge>();
    // Each column gives a field name, its field type and a caption, and every row's cells below
    // follow this column order.
    b->columns = {{QStringLiteral("Cislo"), report::ftInteger, QStringLiteral("Číslo")},
                  {QStringLiteral("Nazev"), report::ftString, QStringLiteral("Název zboží")},
                  {QStringLiteral("Cena"), report::ftCurrency, QStringLiteral("Cena")},
                  {QStringLiteral("Datum"), report::ftDate, QStringLiteral("Datum")}};
    const char* names[] = {"Šroub M8", "Matice M8", "Podložka"};
    // Row i (1 to 3) uses names[i - 1]. Its price is i × 2.5 with a two-decimal text, so row 3
    // holds 7.5 shown as "7.50". Its date cell has the value 45000 + i beside the text "i.1.2023".
    for (int i = 1; i <= 3; ++i)
        b->rows.push_back(
            {report::TCalcType::ofNumber(i, QString::number(i)),
             report::TCalcType::ofText(QString::fromUtf8(names[i - 1]), 0),
             report::TCalcType::ofNumber(i * 2.5, QString::number(i * 2.5, 'f', 2)),
             report::TCalcType{0, double(45000 + i), QStringLiteral("1.%1.2023").arg(i)}});
    return b;
}

} // namespace brix::test
