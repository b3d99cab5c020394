#pragma once
// brix-db's electronic invoices:
//   brix-db doklad ROOT faktura isdoc N OUT.isdoc         one issued invoice into a file
//   brix-db doklad ROOT faktura isdoc --od D --do D DIR   the invoices issued in a period, a
//                                                         file each named by its number
//   brix-db doklad ROOT dodavka isdoc-import FILE [--text] [--dodavatel N]
//                                                         a supplier's invoice as goods received
// A refusal exits 1 with the system's Czech text; a wrong command line exits 2.

#include <QStringList>
#include <QTextStream>

namespace brix::admin {

// Whether `args` (after "doklad") is one of these commands.
bool jePrikazIsdoc(const QStringList& args);
int runIsdocCommand(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace brix::admin
