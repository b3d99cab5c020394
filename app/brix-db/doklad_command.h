#pragma once
// `brix-db doklad ROOT RODINA ...`: the documents of a family without the user interface, for
// scripts, an e-shop's orders and the tests, every family by its descriptor (doklady/rodina.h):
//
//   nacti FILE.csv   a new open document through the entry controller, priced as its form
//                    prices it: header fields as "pole=hodnota" lines, then items
//                    "klic;mnozstvi[;cena]" (the product by the main product key); prints the
//                    document's number. A malformed file is named with its line and changes
//                    nothing: the whole document is one transaction.
//   uzavri N         the closing (the closing question is the command itself; any other question
//                    answers No, so a finding of the checks stops it); prints the follow-up's
//                    number where the family makes one
//   storno N         the reversal
//   kontrola [OD DO] the document check over the family's documents (issue dates OD to DO,
//                    d.m.yyyy), findings as CSV
//
// The family names are Czech: prijemka, vydejka, prevodka, dodavka, dodaci-list, faktura,
// pokladna, objednavka-prijata, objednavka-vydana. The messages of the system go to the error
// output as they are shown; a refusal exits 1, a wrong command line 2.

#include <QStringList>
#include <QTextStream>

namespace brix::admin {

int runDokladCommand(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace brix::admin
