#pragma once
// The bank statements without the user interface: `brix-db import-gpc ROOT FILE [--druh KIND]`
// imports a bank's statement file (doklady/banka/import_gpc.h); the statement kind of an own
// account comes from "Banka\ImportGpc.ini" of the data root, else from --druh (then kept there).

#include <QStringList>
#include <QTextStream>

namespace brix::admin {

// `args` are the words after "import-gpc". Returns 0 when the file was imported, 1 when it was
// refused and nothing changed, 2 on wrong arguments.
int runImportGpcCommand(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace brix::admin
