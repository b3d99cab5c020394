/*
 * Turns storage errors raised while posting or deleting a table's record into fixed Czech messages
 * chosen by the table's file name, and installs handlers that show them. storageErrorMessage
 * answers the two concurrent-edit kinds for every table first. It then sends the four product-item
 * tables to their own rules and looks every other table up in a lazily built hash of key-violation
 * and required-field texts. reportPostError and reportDeleteError show the chosen text, or the
 * storage's own, and answer Abort or Retry. installStorageErrorHandlers binds both report
 * functions to a table's onPostError and onDeleteError.
 */
#include "storage_messages.h"

#include "util/user_sink.h"

#include <QHash>

namespace brix {

namespace {

// Captions double as message kinds: reportPostError shows a message as an error only when its
// caption equals "Chyba", otherwise as a warning.
const QString kChyba = QStringLiteral("Chyba");
const QString kUpozorneni = QStringLiteral("Upozornění");
const QString kDotaz = QStringLiteral("Dotaz");

// Post messages of one table; an empty text means the table has no message for that rule.
struct PostMessages {
    QString keyViolation;
    QString requiredMissing;
    // Both captions default to "Chyba"; only the hla_dl entry changes one of them.
    QString keyCaption = kChyba;
    QString requiredCaption = kChyba;
};

// For example, "Účet s tímto číslem" becomes "Účet s tímto číslem již existuje, položka nebude
// uložena".
QString duplicate(const QString& what) {
    return what + QStringLiteral(" již existuje, položka nebude uložena");
}

QString tabfix(const QString& table) {
    return QStringLiteral("Chyba automatické položky na databázi ") + table +
           QStringLiteral(", kontaktujte dodavatele nebo spusťte Tabfix");
}

// Each `both` call stores the same pair under every listed file name, leaving both captions at
// "Chyba". A `{}` required text means that table has no message for a blank required field, so
// such errors fall through to the storage's own text.
QHash<QString, PostMessages> buildPostMessages() {
    QHash<QString, PostMessages> m;
    const QString required = QStringLiteral("Prosím zadejte povinné položky ");
    auto both = [&](std::initializer_list<const char*> files, const QString& key,
                    const QString& req) {
        for (const char* f : files)
            m.insert(QString::fromLatin1(f), PostMessages{key, req});
    };
    both({"firmy"}, QStringLiteral("Firma s tímto číslem již existuje, položka nebude uložena"),
         required + QStringLiteral("(číslo firmy)"));
    both({"skonto"}, duplicate(QStringLiteral("Položka s tímto pořadovým číslem")),
         required + QStringLiteral("(číslo skonta)"));
    both({"meny"}, duplicate(QStringLiteral("Položka s tímto kódem a datem platnosti")), required);
    both({"obor"}, duplicate(QStringLiteral("Položka s tímto číslem oboru")),
         required + QStringLiteral("(číslo oboru)"));
    both({"kod_ozn1"}, duplicate(QStringLiteral("Tato položka")),
         required + QStringLiteral("(kódové označení)"));
    both({"kod_ozn2"}, duplicate(QStringLiteral("Položka s tímto kódovým označením")),
         required + QStringLiteral("(kódové označení)"));
    both({"rabskup"}, duplicate(QStringLiteral("Položka s tímto číslem rabatní skupiny")),
         required + QStringLiteral("(číslo rab.skup.)"));
    both({"sklady"}, duplicate(QStringLiteral("Položka s tímto číslem skladu")), required);
    both({"vynskup"}, duplicate(QStringLiteral("Položka s tímto číslem výnosové skupiny")),
         required + QStringLiteral("(číslo výnosové skupiny)"));
    both({"vyrobky"}, duplicate(QStringLiteral("Položka s tímto číslem výrobku")),
         required + QStringLiteral("(číslo výrobku)"));
    both({"druhy_uctu"}, duplicate(QStringLiteral("Typ účtu s tímto druhem")),
         required + QStringLiteral("(zaokrouhlení)"));
    both({"fir_zapis"},
         QStringLiteral("Chyba automatické položky na databázi, kontaktujte dodavatele nebo "
                        "spusťte Tabfix"),
         required + QStringLiteral("(číslo firmy)"));
    const QString ucet = duplicate(QStringLiteral("Účet s tímto číslem"));
    both({"hla_poku", "hla_poko"}, ucet, required + QStringLiteral("(Příjem/Výdej)"));
    both({"hla_prij", "hla_vyd"}, ucet, required + QStringLiteral("(číslo účtu)"));
    both({"vyr_komp"}, duplicate(QStringLiteral("Položka s kombinací těchto čísel výrobků")), {});
    both({"cis_uctu"}, duplicate(QStringLiteral("Položka s tímto typem účtu")), {});
    both({"cis_rada"}, duplicate(QStringLiteral("Položka s tímto označením řady")), {});
    both({"clo"}, duplicate(QStringLiteral("Položka s tímto čílem celního sazebníku")), {});
    both({"zamest"}, duplicate(QStringLiteral("Zaměstnanec s tímto jménem a příjmením")), {});
    both({"stredisko"}, duplicate(QStringLiteral("Středisko s tímto označením")), {});
    both({"sklpol"},
         QStringLiteral("Chyba automatické položky na databázi SklPol, kontaktujte dodavatele "
                        "nebo spusťte Tabfix"),
         {});
    both({"sklzas"},
         QStringLiteral("Nelze uložit. Duplicitní položka Číslo výrobku/Sklad nebo "
                        "Obj.číslo/Sklad"),
         {});
    both({"hla_fav", "hla_dlp", "hla_fap", "hla_ovjv"}, ucet, {});
    both({"pol_poku", "pol_fav", "pol_prij", "pol_vyd", "pol_poko"},
         duplicate(QStringLiteral("Položka s tímto číslem účtu a pořadovým číslem")), {});
    both({"var_prij"}, tabfix(QStringLiteral("PolVarPrij")), {});
    both({"var_vyd"}, tabfix(QStringLiteral("PolVarVyd")), {});
    both({"var_objv"}, tabfix(QStringLiteral("PolVarObjV")), {});
    both({"var_poklo"}, tabfix(QStringLiteral("PolVarPoklO")), {});
    both({"komp_dl"},
         QStringLiteral("Nelze uložit. Duplicitní položka varianty DL-kontaktujte Velmarka nebo "
                        "použijte Tabfix"),
         {});
    both({"var_dlp"}, QStringLiteral("Nelze uložit. Duplicitní položka varianty DLP"),
         QStringLiteral("Není vyplněná povinná položka ve variantách položek DLP-číslo výrobku"));
    // Built by hand rather than through `both` so that its required-field caption can be
    // "Upozornění", which makes reportPostError show it as a warning.
    PostMessages hlaDL{QStringLiteral("Nelze uložit. Duplicitní číslo účtu"),
                       required + QStringLiteral("(číslo účtu,stav,vystaveno,dat.plnění,firma "
                                                 "-(+země,kurs)")};
    hlaDL.requiredCaption = kUpozorneni;
    m.insert(QStringLiteral("hla_dl"), hlaDL);
    return m;
}

// The function-local static builds the hash on the first call and returns the same instance
// afterwards.
const QHash<QString, PostMessages>& postMessages() {
    static const QHash<QString, PostMessages> m = buildPostMessages();
    return m;
}

// "Pol_DL.DB" -> "pol_dl": the file name identifies the table across the catalogue.
QString fileKey(const Table& table) {
    // "Pol_DL.DB" is lowercased to "pol_dl.db", and the chop of three characters leaves "pol_dl".
    // A name without ".db" is only lowercased.
    QString f = table.def().file.toLower();
    if (f.endsWith(QLatin1String(".db"))) f.chop(3);
    return f;
}

// Keys accepted here are answered by productItemMessage and never looked up in the post-message
// hash.
bool isProductItemTable(const QString& key) {
    return key == QLatin1String("pol_dl") || key == QLatin1String("pol_dlp") ||
           key == QLatin1String("pol_fap") || key == QLatin1String("pol_objv");
}

// A field the table lacks yields an empty string, so the duplicate-item text is still built, only
// without that number.
QString fieldText(const Table& table, const char* name) {
    int i = table.fieldIndex(QString::fromLatin1(name));
    if (i < 0) return QString();
    return displayText(table.fieldValue(i), table.fieldDef(i).kind);
}

// The items of the delivery notes, goods received, received invoices and purchase orders.
std::optional<StorageMessage> productItemMessage(const StorageError& e, const Table& t,
                                                 const QString& key) {
    // The pol_dl table uses "Chyba" for everything. The others use "Upozornění", except on a key
    // violation, where pol_dlp is also "Chyba". For example, a KeyViolation on pol_fap is shown
    // under "Upozornění".
    const bool dl = key == QLatin1String("pol_dl");
    const QString caption = dl ? kChyba : kUpozorneni;
    switch (e.kind()) {
    case StorageErrorKind::ForeignKeyViolation:
        return StorageMessage{QStringLiteral("Číslo výrobku není v seznamu výrobků"), caption};
    case StorageErrorKind::KeyViolation:
        return StorageMessage{
            QStringLiteral("Položku nelze uložit. Duplicitní položka(číslo účtu=") +
                fieldText(t, "CIS_UCTU") + QStringLiteral("poř.č.=") + fieldText(t, "PorCis"),
            dl || key == QLatin1String("pol_dlp") ? kChyba : kUpozorneni};
    case StorageErrorKind::RequiredFieldMissing:
        return StorageMessage{
            dl ? QStringLiteral("Nelze uložit položku bez čísla účtu,poř.č. nebo čísla výrobku")
               : QStringLiteral("Nelze uložit položku bez čísla účtu,poř.č. a čísla výrobku"),
            caption};
    // Any other kind gets no message here, so the storage's own text is shown.
    default:
        return std::nullopt;
    }
}

// This is the fallback of both report functions; it always shows the text under "Chyba" as an
// error.
void showStorageText(const StorageError& e) {
    tellUser(MessageKind::Error, kChyba, e.message());
}

} // namespace

std::optional<StorageMessage> storageErrorMessage(const StorageError& error, const Table& table) {
    // Two copies of the program met on one record: the same words for every table.
    if (error.kind() == StorageErrorKind::RecordChangedByOther)
        return StorageMessage{QStringLiteral("Záznam mezitím změnil jiný uživatel"), kUpozorneni};
    if (error.kind() == StorageErrorKind::RecordDeletedByOther)
        return StorageMessage{QStringLiteral("Záznam mezitím smazal jiný uživatel"), kUpozorneni};
    // The concurrent-edit kinds are checked above before the table is identified, so they apply
    // even to tables that have no entry.
    const QString key = fileKey(table);
    if (isProductItemTable(key)) return productItemMessage(error, table, key);
    auto it = postMessages().constFind(key);
    if (it == postMessages().constEnd()) return std::nullopt;
    // An empty text stands for "no message for this rule", giving nullopt rather than a blank
    // dialog.
    if (error.kind() == StorageErrorKind::KeyViolation && !it->keyViolation.isEmpty())
        return StorageMessage{it->keyViolation, it->keyCaption};
    if (error.kind() == StorageErrorKind::RequiredFieldMissing && !it->requiredMissing.isEmpty())
        return StorageMessage{it->requiredMissing, it->requiredCaption};
    return std::nullopt;
}

DetailDeletePolicy detailDeletePolicy(const Table& table) {
    const QString key = fileKey(table);
    // These three headers ask under "Dotaz", hla_dlp asks under "Chyba", the three item tables
    // delete silently, and every other table is not settled.
    if (key == QLatin1String("hla_dl") || key == QLatin1String("hla_prij") ||
        key == QLatin1String("hla_vyd"))
        return DetailDeletePolicy::AskDotaz;
    if (key == QLatin1String("hla_dlp")) return DetailDeletePolicy::AskChyba;
    if (key == QLatin1String("pol_dl") || key == QLatin1String("pol_prij") ||
        key == QLatin1String("pol_vyd"))
        return DetailDeletePolicy::DeleteSilent;
    return DetailDeletePolicy::None;
}

// Whichever text is shown, the post is abandoned. The caption picks the kind of message, as with
// kChyba above.
ErrorAction reportPostError(Table& table, const StorageError& error) {
    if (auto m = storageErrorMessage(error, table)) {
        tellUser(m->caption == kChyba ? MessageKind::Error : MessageKind::Warning, m->caption,
                 m->text);
    } else {
        showStorageText(error);
    }
    return ErrorAction::Abort;
}

ErrorAction reportDeleteError(Table& table, const StorageError& error,
                              const DeleteDetails& deleteDetails) {
    // Only DetailRecordsExist on a table whose policy is not None is settled. Every other case
    // drops to the storage's text and Abort.
    if (error.kind() == StorageErrorKind::DetailRecordsExist) {
        DetailDeletePolicy policy = detailDeletePolicy(table);
        if (policy != DetailDeletePolicy::None) {
            if (policy != DetailDeletePolicy::DeleteSilent) {
                const QString text = QString::fromUtf16(kSmazatVcetnePolozek);
                // A No abandons the delete without showing the storage's text.
                if (!askUser(policy == DetailDeletePolicy::AskDotaz ? kDotaz : kChyba, text))
                    return ErrorAction::Abort;
            }
            // A caller-supplied function takes precedence; an empty one falls back to the private
            // cursors of deleteDependentRows.
            if (deleteDetails)
                deleteDetails(table);
            else
                deleteDependentRows(table);
            // Retry asks the caller to repeat the delete now that the dependents are gone.
            return ErrorAction::Retry;
        }
    }
    showStorageText(error);
    return ErrorAction::Abort;
}

// For each detail rule, collects the master record's values of the rule's master fields. It
// deletes every detail row whose detail fields match those values, depth first.
void deleteDependentRows(Table& master) {
    for (const DetailRule& rule : master.def().detailRules) {
        QVariantList values;
        bool blank = false;
        for (const QString& f : rule.masterFields) {
            QVariant v = master.fieldValue(master.fieldIndex(f));
            blank = blank || v.isNull();
            values << v;
        }
        // A null master value would give nothing to match on, so the whole rule is skipped.
        if (blank) continue;
        Table detail(master.database(), rule.detailTable);
        detail.open();
        QStringList fields = rule.detailFields;
        // The field names are joined with ';' as the key of a multi-field locate; the values
        // follow the masterFields order. Each pass locates the next matching row and removes it,
        // so the loop ends once none match.
        while (detail.locate(fields.join(QLatin1Char(';')), values)) {
            // Recursing before remove clears the row's own dependents so that its removal is not
            // blocked in turn.
            deleteDependentRows(detail); // an item's own components and variant lines first
            detail.remove();
        }
        detail.close();
    }
}

void installStorageErrorHandlers(Table& table, DeleteDetails deleteDetails) {
    // The post handler needs no state; the delete handler moves `deleteDetails` into the lambda so
    // it lives as long as the table's handler.
    table.onPostError = [](Table& t, const StorageError& e) { return reportPostError(t, e); };
    table.onDeleteError = [deleteDetails = std::move(deleteDetails)](Table& t,
                                                                     const StorageError& e) {
        return reportDeleteError(t, e, deleteDetails);
    };
}

} // namespace brix
