/*
 * Attaches reusable rules to Table cursors, mostly by adding handlers to their notifications, so
 * each rule acts when the cursor later fires that event. The rules cover defaults for new records,
 * effects around post, remembering an item's values when its edit begins, deleting items and
 * dependents before a header goes, calculated fields, a filter of marked keys, and a state text
 * for a status panel. Handlers that capture another cursor by reference (items, detail) need that
 * cursor to outlive the one they are added to.
 */
#include "table_rules.h"

#include "util/text_utils.h"

#include <QDateTime>

namespace brix {

namespace {

bool editing(const Table& t) {
    return t.state() == TableState::Edit || t.state() == TableState::Insert;
}

// A field the cursor lacks gives an empty Decimal instead of the StorageError that looking it up
// by name would throw.
Decimal decimalOf(Table& t, const char* name) {
    int i = t.fieldIndex(QString::fromLatin1(name));
    return i < 0 ? Decimal() : t.field(i).asDecimal();
}

// Opens a closed cursor for the scope and closes it again.
class OpenForScope {
public:
    // Closes on leaving only a cursor it opened itself, and only if still active, so a cursor
    // already open elsewhere stays open.
    explicit OpenForScope(Table& t) : t_(t), wasOpen_(t.active()) {
        if (!wasOpen_) t_.open();
    }
    ~OpenForScope() {
        if (!wasOpen_ && t_.active()) t_.close();
    }

private:
    Table& t_;
    bool wasOpen_;
};

} // namespace

// The name-value pairs are moved into the handler; names the cursor lacks are skipped on every new
// record.
void vychoziHodnoty(Table& table, std::vector<std::pair<QString, QVariant>> values) {
    table.onNewRecord.add([values = std::move(values)](Table& t) {
        for (const auto& [name, value] : values) {
            int i = t.fieldIndex(name);
            if (i >= 0) t.setFieldValue(i, value);
        }
    });
}

void predUlozenim(Table& table, TableHandler effect) {
    table.beforePost.add(std::move(effect));
}

void poUlozeni(Table& table, TableHandler effect) {
    table.afterPost.add(std::move(effect));
}

// Every commit is already durable, so this flush after each post only checkpoints.
void zapisPoUlozeni(Table& table) {
    table.afterPost.add([](Table& t) { t.flush(); });
}

// Set in beforePost, so both edits and inserts get the time the post began; a missing field is
// ignored.
void casZmenyPredUlozenim(Table& table, const QString& field) {
    table.beforePost.add([field](Table& t) {
        int i = t.fieldIndex(field);
        if (i >= 0) t.setFieldValue(i, QDateTime::currentDateTime());
    });
}

// The shared store is reset to defaults on insert, so a new item carries no values of an earlier
// one, and filled on afterEdit with the chosen values of the record as the edit took it; for
// example Mnozstvi 3 and JHmotnost 2.5 store Hmotnost 7.5.
void zapamatujHodnotyPolozky(Table& items, std::vector<HodnotaPolozky> which,
                             std::shared_ptr<PuvodniHodnoty> store) {
    items.afterInsert.add([store](Table&) { *store = PuvodniHodnoty(); });
    items.afterEdit.add([which = std::move(which), store](Table& t) {
        PuvodniHodnoty v;
        for (HodnotaPolozky h : which) {
            switch (h) {
            case HodnotaPolozky::PC_NettoC:
                v.PC_NettoC = decimalOf(t, "PC_NettoC");
                break;
            case HodnotaPolozky::Cena_CiziC:
                v.Cena_CiziC = decimalOf(t, "Cena_CiziC");
                break;
            case HodnotaPolozky::Hmotnost:
                v.Hmotnost = decimalOf(t, "Mnozstvi") * decimalOf(t, "JHmotnost");
                break;
            case HodnotaPolozky::DPH:
                // The whole part, as the header totals take the rate (10.5 % is 10 %).
                v.DPH = int(decimalOf(t, "DPH").truncated());
                break;
            case HodnotaPolozky::Mnozstvi:
                v.Mnozstvi = decimalOf(t, "Mnozstvi");
                break;
            case HodnotaPolozky::Cena_SklC:
                v.Cena_SklC = decimalOf(t, "Cena_SklC");
                break;
            case HodnotaPolozky::Cena_ZobrC:
                v.Cena_ZobrC = decimalOf(t, "Cena_ZobrC");
                break;
            }
        }
        *store = v;
    });
}

// EditAKSmazat and Smazat delete until the items' view (range, master, filter) is empty, the first
// putting each record into Edit before removing it; OdPrvnihoEdit stops at eof or when no record
// is current.
void kaskadaPredSmazanimHlavicky(Table& header, Table& items, ZpusobMazaniPolozek how) {
    header.beforeDelete.add([&items, how](Table&) {
        OpenForScope open(items);
        switch (how) {
        case ZpusobMazaniPolozek::EditAKSmazat:
            items.first();
            while (!items.isEmpty()) {
                items.edit();
                items.remove();
            }
            break;
        case ZpusobMazaniPolozek::OdPrvnihoEdit:
            items.first();
            while (!items.eof() && items.hasRecord()) {
                items.edit();
                items.remove();
            }
            break;
        case ZpusobMazaniPolozek::Smazat:
            items.first();
            while (!items.isEmpty())
                items.remove();
            break;
        }
    });
}

void predSmazanim(Table& table, TableHandler step) {
    table.beforeDelete.add(std::move(step));
}

// Each value of itemFields must be set; for "A;B" with values 5 and 7, locate looks for detail
// rows whose detailFields hold 5 and 7.
void smazPodrizene(Table& item, Table& detail, const QString& itemFields,
                   const QString& detailFields) {
    const QStringList from = itemFields.split(QLatin1Char(';'));
    QVariantList values;
    for (const QString& f : from) {
        QVariant v = item.fieldValue(item.fieldIndex(f));
        if (v.isNull()) return; // a row without its number has no dependents
        values << v;
    }
    OpenForScope open(detail);
    // A filter another form left on the shared detail would hide some of the rows: they are
    // deleted all the same, and the filter is put back afterwards.
    struct FilterBack {
        Table& t;
        bool on;
        ~FilterBack() {
            if (on && t.active()) t.setFiltered(true);
        }
    } back{detail, detail.filtered()};
    // The destructor of `back` puts the filter on again even when a remove throws.
    if (back.on) detail.setFiltered(false);
    // A detail linked to this item as its master already shows only its dependents, so it is
    // emptied from the first row.
    if (detail.master() == &item) {
        detail.first();
        while (!detail.isEmpty())
            detail.remove();
    } else {
        while (detail.locate(detailFields, values))
            detail.remove();
    }
}

// The zeros stay in the buffer in Edit or Insert; nothing is posted here.
void vynulujPole(Table& item, const QStringList& fields) {
    if (!editing(item)) item.edit();
    for (const QString& f : fields) {
        int i = item.fieldIndex(f);
        if (i >= 0) item.setFieldValue(i, 0);
    }
}

// A range left from before is dropped on open, and before close the cursor goes to the last index
// starting with CIS_UCTU; when there is none, the index stays as it was.
void rozsahAIndexDokladu(Table& table) {
    table.afterOpen.add([](Table& t) {
        if (t.hasRange()) t.cancelRange();
    });
    table.beforeClose.add([](Table& t) { t.setIndexStartingWith(QStringLiteral("CIS_UCTU")); });
}

// Only fields the cursor does not have yet are added, which must happen before open.
void vypocitanaPole(Table& table, const std::vector<FieldDef>& fields, TableHandler compute) {
    for (const FieldDef& f : fields)
        if (!table.hasField(f.name)) table.addCalculatedField(f);
    table.onCalcFields.add(std::move(compute));
}

// A cursor without keyField rejects every record; the marked set is copied into the callback.
void filtrOznacenych(Table& table, const QString& keyField, const QSet<QString>& marked) {
    table.setFilterCallback([keyField, marked](Table& t) {
        int i = t.fieldIndex(keyField);
        if (i < 0) return false;
        return marked.contains(OrizniVpravo(t.field(i).asString()));
    });
    table.setFiltered(true);
}

void zrusFiltrOznacenych(Table& table) {
    table.setFilterCallback({});
    table.setFiltered(false);
}

// Inactive falls to the default text.
QString StavovyText(TableState state) {
    switch (state) {
    case TableState::Browse:
        return QStringLiteral("Prohlížení");
    case TableState::Edit:
        return QStringLiteral("Oprava");
    case TableState::Insert:
        return QStringLiteral("Nový záznam");
    default:
        return QStringLiteral("Jiný stav");
    }
}

// Writes the current state at once, then on each state change; the id it returns is what
// odpojStavovyText takes.
int pripojStavovyText(Table& table, int panel,
                      std::function<void(int panel, const QString& text)> write) {
    write(panel, StavovyText(table.state()));
    return table.onStateChange.add(
        [panel, write = std::move(write)](Table& t) { write(panel, StavovyText(t.state())); });
}

void odpojStavovyText(Table& table, int id) {
    table.onStateChange.remove(id);
}

} // namespace brix
