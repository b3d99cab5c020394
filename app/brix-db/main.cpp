#include "banka_command.h"
#include "db_commands.h"
#include "import_command.h"
#include "isdoc_command.h"
#include "migrate_command.h"
#include "util/time_zone.h"
#include "vyhodnoceni_command.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    brix::settleLocalTimeZone();
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    QTextStream out(stdout), err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    if (!args.isEmpty() && args[0] == QLatin1String("migrate"))
        return brix::admin::runMigrateCommand(args.mid(1), out, err);
    if (args.size() > 1 && args[0] == QLatin1String("doklad") &&
        brix::admin::jePrikazIsdoc(args.mid(1)))
        return brix::admin::runIsdocCommand(args.mid(1), out, err);
    if (!args.isEmpty() && args[0] == QLatin1String("vyhodnoceni"))
        return brix::admin::runVyhodnoceniCommand(args.mid(1), out, err);
    if (!args.isEmpty() && args[0] == QLatin1String("import-vyrobku"))
        return brix::admin::runImportVyrobkuCommand(args.mid(1), out, err);
    if (!args.isEmpty() && args[0] == QLatin1String("import-gpc"))
        return brix::admin::runImportGpcCommand(args.mid(1), out, err);
    return brix::admin::run(args, out, err);
}
