#pragma once
// `brix-db import-vyrobku ROOT FILE [--kontrola] [--nove] [--aktualizace] [--bez-2-klice]
// [--rozdily] [--dle-cisla] [--polozky FILE]`: the product import of the product form's import
// page without the user interface (catalogue/import/import_vyrobku.h): the options are the
// page's boxes, the field list the file given or "Ciselnik\ImportVyr.txt" of the data root, the
// first protocol number the settings file's. The protocol's path is printed.

#include <QStringList>
#include <QTextStream>

namespace brix::admin {

// `args` are the words after "import-vyrobku". Returns 0 when the import (or the check) ran
// through, 1 when it failed and changed nothing, 2 on wrong arguments.
int runImportVyrobkuCommand(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace brix::admin
