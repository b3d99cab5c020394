/*
 * Parses the import-gpc command line, opens the data root without creating it and passes the file,
 * made absolute against the current directory, to banka::importujGpc with a callback that offers
 * the --druh value. A refusal or a StorageError goes to the error output with exit 1.
 */
#include "banka_command.h"

#include "database.h"
#include "import_gpc.h"
#include "storage_error.h"

#include <QDir>

namespace brix::admin {

int runImportGpcCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    QString druh;
    QStringList slova;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--druh") && i + 1 < args.size())
            druh = args[++i];
        else
            slova << args[i];
    }
    // A trailing --druh with no word after it is kept as a positional word, so "ROOT FILE --druh"
    // counts three words and fails here.
    if (slova.size() != 2) {
        err << "Použití: brix-db import-gpc ROOT SOUBOR [--druh DRUH]\n";
        return 2;
    }
    try {
        auto db = Database::open(slova[0], {.create = false});
        const banka::ImportGpc v =
            banka::importujGpc(*db, QDir::current().absoluteFilePath(slova[1]),
                               [&druh](const QString&) -> std::optional<QString> {
                                   // Without --druh the callback answers std::nullopt for every
                                   // account.
                                   if (druh.isEmpty()) return std::nullopt;
                                   return druh;
                               });
        if (!v.ok) {
            err << v.chyba << '\n';
            return 1;
        }
        out << v.souhrn() << '\n';
        for (const QString& d : v.doklady)
            out << d << '\n';
        return 0;
    } catch (const StorageError& e) {
        err << e.message() << '\n';
        return 1;
    }
}

} // namespace brix::admin
