#pragma once
// The service functions of a data root without the user interface:
//   `brix-db check ROOT`        the database check ("Kontrola databází"): the findings on the
//                               output and in "Reporty\kontrola_dat.txt"; exit 0 clean, 1 with
//                               findings, 2 when another copy works on the root;
//   `brix-db backup ROOT FILE`  a copy of the root's database made while it stays in use;
//   `brix-db stats ROOT OD DO`  the period statistics ("Stat&istiky") as JSON, the dates
//                               "dd.MM.yyyy" or "yyyy-MM-dd".

#include <QStringList>
#include <QTextStream>

namespace brix {
class RootLock;
}

namespace brix::admin {

// `args` are the words after the command's name; `zamek` the shared lock the run holds on the
// root (null when it holds none).
int runCheckCommand(const QStringList& args, RootLock* zamek, QTextStream& out, QTextStream& err);
int runBackupCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int runStatsCommand(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace brix::admin
