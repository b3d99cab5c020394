/*
 * Implements check, backup and stats on a data root. Each checks its word count, opens the
 * database without creating or upgrading it and runs one service. A StorageError becomes exit 1,
 * and a wrong command line exit 2 with its usage line. check also needs a shared lock on the root:
 * it uses the caller's lock or takes its own.
 */
#include "servis_command.h"

#include "database.h"
#include "kontrola_databazi.h"
#include "root_lock.h"
#include "statistiky.h"
#include "storage_error.h"
#include "table_check.h"

#include <QDir>

#include <memory>

namespace brix::admin {

int runCheckCommand(const QStringList& args, RootLock* zamek, QTextStream& out, QTextStream& err) {
    if (args.size() != 1) {
        err << "Použití: brix-db check ROOT\n";
        return 2;
    }
    try {
        auto db = Database::open(args[0], {.create = false, .upgrade = false});
        std::unique_ptr<RootLock> vlastni;
        // With no lock from the caller, a RootLock on the opened root is taken and owned by
        // vlastni until return, so the check always runs under one.
        if (!zamek) zamek = (vlastni = std::make_unique<RootLock>(db->root())).get();
        const KontrolaDatabazi k = ZkontrolujDatabaze(*db, *zamek);
        // Another copy at work on the root gives exit 2 before any findings are printed.
        if (k.pouzivana) {
            err << vetaDatabazePouzivana() << '\n';
            return 2;
        }
        // Directory errors go to the error output, findings and the report file's path to the
        // output. Any finding or error makes the exit 1.
        for (const QString& a : k.chybneAdresare)
            err << vetaChybyVAdresari(a) << '\n';
        for (const QString& n : k.nalezy)
            out << n << '\n';
        if (!k.soubor.isEmpty()) out << k.soubor << '\n';
        return k.bezChyb() ? 0 : 1;
    } catch (const StorageError& e) {
        err << e.message() << '\n';
        return 1;
    }
}

int runBackupCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (args.size() != 2) {
        err << "Použití: brix-db backup ROOT SOUBOR\n";
        return 2;
    }
    try {
        auto db = Database::open(args[0], {.create = false, .upgrade = false});
        // A relative target is resolved against the current directory, and that absolute path is
        // what gets printed on success.
        const QString cil = QDir::current().absoluteFilePath(args[1]);
        QString chyba;
        if (!backupDatabase(*db, cil, &chyba)) {
            err << chyba << '\n';
            return 1;
        }
        out << cil << '\n';
        return 0;
    } catch (const StorageError& e) {
        err << e.message() << '\n';
        return 1;
    }
}

int runStatsCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    // "dd.MM.yyyy" is tried before ISO. The same lambda first checks both date words and later
    // yields the dates themselves.
    auto datum = [](const QString& t) {
        const QDate d = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
        return d.isValid() ? d : QDate::fromString(t, Qt::ISODate);
    };
    if (args.size() != 3 || !datum(args[1]).isValid() || !datum(args[2]).isValid()) {
        err << "Použití: brix-db stats ROOT OD DO (data dd.MM.yyyy)\n";
        return 2;
    }
    try {
        auto db = Database::open(args[0], {.create = false, .upgrade = false});
        out << SpoctiStatistiky(*db, datum(args[1]), datum(args[2])).json() << '\n';
        return 0;
    } catch (const StorageError& e) {
        err << e.message() << '\n';
        return 1;
    }
}

} // namespace brix::admin
