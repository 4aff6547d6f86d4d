/*
 * Holds a result's rows in memory and filters, sorts and edits them there. A row is known by its
 * bookmark, its index in the stored data, which neither sorting nor filtering changes. m_ordenados
 * lists the bookmarks in sort order, m_pasan flags those the filter accepts, and Recalcular joins
 * both into m_vista, the rows the table sees. Normalized texts, numbers and text ranks are worked
 * out per column when first needed and kept until the data is replaced or a cell of that column is
 * edited. An edit must pass AntesDeEditar and Escribir before it is stored.
 */
#include "core/ventanas/ModeloGrilla.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <sql.h>
#include <sqlext.h>

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include "core/db/Decimal.h"

using namespace Qt::StringLiterals;

namespace {

using Op = CondicionColumna::Operador;

// Latin-1 letters without their accents, lower case; 0 where the letter has no plain form.
constexpr char16_t latin1SinAcento[64] = {
    u'a', u'a', u'a', u'a', u'a', u'a', 0,    u'c', u'e', u'e', u'e', u'e', u'i', u'i', u'i', u'i',
    0,    u'n', u'o', u'o', u'o', u'o', u'o', 0,    0,    u'u', u'u', u'u', u'u', u'y', 0,    0,
    u'a', u'a', u'a', u'a', u'a', u'a', 0,    u'c', u'e', u'e', u'e', u'e', u'i', u'i', u'i', u'i',
    0,    u'n', u'o', u'o', u'o', u'o', u'o', 0,    0,    u'u', u'u', u'u', u'u', u'y', 0,    u'y',
};

// Letter case and accents ignored, as the server's collation compares. Spanish text is
// folded by table; anything beyond Latin-1 goes through the full decomposition.
QString Normalizar(const QString& texto)
{
    // ASCII and the table's letters map one character to one, so the result is written straight
    // into a buffer of the same length. The first character that does not fit abandons the buffer
    // and folds the whole text the slow way.
    QString plegado(texto.size(), Qt::Uninitialized);
    QChar* destino = plegado.data();
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto.at(i).unicode();
        if (c < 0x80) {
            destino[i] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c);
        } else if (c >= 0xC0 && c <= 0xFF && latin1SinAcento[c - 0xC0]) {
            // The table starts at U+00C0: É is 0xC9, so entry 9 gives e. Ñ becomes n, so "año" and
            // "ano" count as equal.
            destino[i] = QChar(latin1SinAcento[c - 0xC0]);
        } else {
            // Letters with a 0 in the table come here too. The length may change, as ß folds to
            // ss, which the fixed buffer could not hold.
            QString sinAcentos;
            const QString descompuesto = texto.normalized(QString::NormalizationForm_D);
            sinAcentos.reserve(descompuesto.size());
            for (const QChar d : descompuesto)
                if (d.category() != QChar::Mark_NonSpacing)
                    sinAcentos.append(d);
            return sinAcentos.toCaseFolded();
        }
    }
    return plegado;
}

std::optional<double> LeerNumero(const QString& texto)
{
    const QString t = texto.trimmed();
    bool ok = false;
    // The form with a dot is tried before the user's locale. "12,5" is read through a locale with
    // a decimal comma, but "1.234" is 1.234 even where the dot separates thousands.
    double n = t.toDouble(&ok);
    if (!ok)
        n = QLocale().toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    return n;
}

// Normalizing first lets "Sí" match "si". Text in neither list gives nothing, which makes Filtrar
// refuse the filter instead of guessing.
std::optional<bool> LeerSiNo(const QString& texto)
{
    const QString t = Normalizar(texto.trimmed());
    if (t == u"1"_s || t == u"-1"_s || t == u"true"_s || t == u"verdadero"_s || t == u"si"_s)
        return true;
    if (t == u"0"_s || t == u"false"_s || t == u"falso"_s || t == u"no"_s)
        return false;
    return std::nullopt;
}

// A LIKE pattern as a search over normalized text.
QRegularExpression ExpresionLike(const QString& patron)
{
    // Characters other than the two wildcards are escaped, so "a_c%(1" becomes a.c.*\(1 and the
    // bracket is plain text. The expression is not anchored, so it may match anywhere in the
    // value, and the option lets % run across line breaks.
    QString expresion;
    for (const QChar c : patron) {
        if (c == u'%')
            expresion += u".*"_s;
        else if (c == u'_')
            expresion += u"."_s;
        else
            expresion += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(expresion, QRegularExpression::DotMatchesEverythingOption);
}

// The forms in which a text column may show a day.
QStringList FormasDelDia(QDate dia)
{
    return {dia.toString(u"dd/MM/yyyy"_s), dia.toString(u"d/M/yyyy"_s),
            dia.toString(u"yyyy-MM-dd"_s), dia.toString(u"yyyy/MM/dd"_s),
            dia.toString(u"dd-MM-yyyy"_s)};
}

} // namespace

// Gives the one text form of a value that display, copying, text filters and text sorting share. A
// change here changes what those filters find and how text columns sort.
QString TextoValor(const QVariant& valor)
{
    // NULL and an empty string become the same text, so a text filter or sort does not tell them
    // apart.
    if (valor.isNull())
        return QString();
    switch (valor.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime momento = valor.toDateTime();
        const QString dia = momento.date().toString(u"dd/MM/yyyy"_s);
        // Midnight is taken as a date without a time, so such a value shows the day alone.
        if (momento.time() == QTime(0, 0))
            return dia;
        return dia + u" "_s + momento.time().toString(u"HH:mm:ss"_s);
    }
    case QMetaType::QDate: return valor.toDate().toString(u"dd/MM/yyyy"_s);
    case QMetaType::Double:
    case QMetaType::Float: {
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3.
        QString texto = QString::number(valor.toDouble(), 'g', 15);
        return texto.replace(u'.', QLocale().decimalPoint());
    }
    case QMetaType::Bool: return valor.toBool() ? u"1"_s : u"0"_s;
    default: break;
    }
    if (valor.metaType() == QMetaType::fromType<Decimal>()) {
        // The digits are used as text, without passing through a double, so long decimals keep
        // their exact figures.
        QString texto = valor.value<Decimal>().digitos;
        return texto.replace(u'.', QLocale().decimalPoint());
    }
    return valor.toString();
}

ModeloGrilla::ModeloGrilla(QObject* parent)
    : QAbstractTableModel(parent)
{ }

void ModeloGrilla::Reemplazar(ConjuntoDatos&& datos, bool conservar)
{
    beginResetModel();
    // Compared before the old data is overwritten. Equal counts are taken as the same columns.
    const bool mismasColumnas = datos.Columnas().size() == m_datos.Columnas().size();
    m_datos = std::move(datos);
    const size_t n = size_t(m_datos.Filas().size());
    // The caches belong to the old rows and must be emptied before Reordenar and Filtrar fill them
    // from the new ones.
    m_normalizados.assign(m_datos.Columnas().size(), std::nullopt);
    m_numeros.assign(m_datos.Columnas().size(), std::nullopt);
    m_rangos.assign(m_datos.Columnas().size(), std::nullopt);
    m_ordenados.resize(n);
    std::iota(m_ordenados.begin(), m_ordenados.end(), 0);
    m_pasan.assign(n, 1);
    if (!conservar || !mismasColumnas) {
        m_filtro = FiltroLista();
        m_orden.Limpiar();
    }
    // Marks, locks and check boxes are held by position, so they survive a reload with as many
    // columns even when sort and filter are not kept.
    if (!mismasColumnas) {
        m_marcas.clear();
        m_bloqueadas.clear();
        m_casillas.clear();
    }
    Reordenar();
    // A kept filter may no longer fit, for example when its column is gone. Filtrar then returns
    // without touching m_pasan, which was just set to 1 throughout, so dropping the filter lists
    // all rows.
    if (!m_filtro.Vacio() && !Filtrar(m_filtro))
        m_filtro = FiltroLista();
    Recalcular();
    endResetModel();
}

// The SQL type of the column decides, not the value in a cell. Yes/no columns are kept apart from
// numbers so that words such as "si" can filter them; types not listed, a time without a date
// among them, are handled as text.
ModeloGrilla::Clase ModeloGrilla::ClaseDe(int columna) const
{
    switch (m_datos.Columnas().at(columna).tipoSql) {
    case SQL_BIT: return Clase::SiNo;
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
    case SQL_DECIMAL:
    case SQL_NUMERIC:
    case SQL_FLOAT:
    case SQL_REAL:
    case SQL_DOUBLE: return Clase::Numero;
    case SQL_TYPE_DATE:
    case SQL_DATE:
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: return Clase::Fecha;
    default: return Clase::Texto;
    }
}

// The reference stays valid until the data is replaced or the column's cache is reset, which is
// what lets the tests in Filtrar hold on to it.
const QStringList& ModeloGrilla::Normalizados(int columna)
{
    auto& cache = m_normalizados[size_t(columna)];
    if (!cache) {
        QStringList textos;
        textos.reserve(m_datos.Filas().size());
        for (const QVariantList& fila : m_datos.Filas())
            textos.append(Normalizar(TextoValor(fila.at(columna))));
        cache = std::move(textos);
    }
    return *cache;
}

const std::vector<double>& ModeloGrilla::Rangos(int columna)
{
    // Each text's place among the column's texts, so a sort compares numbers.
    auto& cache = m_rangos[size_t(columna)];
    if (!cache) {
        const QStringList& textos = Normalizados(columna);
        // Sorts row numbers by their text, then numbers the distinct texts upwards. For "b", "a",
        // "b" the order starts with row 1 and the ranks are 1, 0, 1. Equal texts share a rank, so
        // a later sort key can still decide between them.
        std::vector<int> orden(size_t(textos.size()));
        std::iota(orden.begin(), orden.end(), 0);
        std::sort(orden.begin(), orden.end(),
                  [&textos](int a, int b) { return textos.at(a) < textos.at(b); });
        std::vector<double> rangos(orden.size());
        double rango = 0;
        for (size_t i = 0; i < orden.size(); ++i) {
            if (i > 0 && textos.at(orden[i]) != textos.at(orden[i - 1]))
                ++rango;
            rangos[size_t(orden[i])] = rango;
        }
        cache = std::move(rangos);
    }
    return *cache;
}

const std::vector<double>& ModeloGrilla::Numeros(int columna)
{
    auto& cache = m_numeros[size_t(columna)];
    if (!cache) {
        std::vector<double> numeros;
        numeros.reserve(size_t(m_datos.Filas().size()));
        const bool fecha = ClaseDe(columna) == Clase::Fecha;
        for (const QVariantList& fila : m_datos.Filas()) {
            const QVariant& v = fila.at(columna);
            // NaN stands for NULL. It fails both == and >, so a NULL passes no numeric or date
            // comparison, and Reordenar can recognize it with isnan.
            if (v.isNull())
                numeros.push_back(std::nan(""));
            else if (fecha)
                numeros.push_back(double(v.typeId() == QMetaType::QDate
                                             ? v.toDate().startOfDay().toMSecsSinceEpoch()
                                             : v.toDateTime().toMSecsSinceEpoch()));
            else
                numeros.push_back(v.toDouble());
        }
        cache = std::move(numeros);
    }
    return *cache;
}

// Works in two stages: first each condition is turned into a test over a bookmark, then the rows
// are run through the tests. A condition that cannot be understood returns false during the first
// stage, before the model has changed at all.
bool ModeloGrilla::Filtrar(const FiltroLista& filtro)
{
    using Prueba = std::function<bool(int)>;
    const QList<QVariantList>& filas = m_datos.Filas();
    std::vector<Prueba> pruebas;
    for (const CondicionColumna& c : filtro.Condiciones()) {
        // A condition may name its column by position or, with a negative position, by field name.
        int col = c.columna >= 0 ? c.columna : m_datos.IndiceColumna(c.campo);
        if (col < 0 || col >= m_datos.Columnas().size())
            return false;
        const Clase clase = ClaseDe(col);
        switch (c.operador) {
        case Op::Contiene: {
            const QStringList& textos = Normalizados(col);
            if (c.comodines) {
                const QRegularExpression expresion = ExpresionLike(Normalizar(c.texto));
                // The text list is held by reference, which avoids copying a whole column; the
                // tests do not outlive this call.
                pruebas.push_back([&textos, expresion](int m) {
                    return expresion.match(textos.at(m)).hasMatch();
                });
            } else {
                pruebas.push_back([&textos, buscado = Normalizar(c.texto)](int m) {
                    return textos.at(m).contains(buscado);
                });
            }
            break;
        }
        case Op::MismoDia:
            if (!c.dia)
                return false;
            if (c.tipo == TipoFiltro::Texto) {
                const QStringList& textos = Normalizados(col);
                pruebas.push_back([&textos, formas = FormasDelDia(*c.dia)](int m) {
                    for (const QString& forma : formas)
                        if (textos.at(m).contains(forma))
                            return true;
                    return false;
                });
            } else {
                // The whole value is compared: only rows at 00:00 of that day stay.
                const double buscado = double(c.dia->startOfDay().toMSecsSinceEpoch());
                const std::vector<double>& numeros = Numeros(col);
                pruebas.push_back([&numeros, buscado](int m) { return numeros[m] == buscado; });
            }
            break;
        case Op::Igual:
        case Op::MayorQue: {
            const bool mayor = c.operador == Op::MayorQue;
            // "Greater than" on a text or yes/no column is compared as a number too, while "equal"
            // on those goes to its own branch below. So "> 0" works on any column that is not a
            // date.
            if (clase == Clase::Numero || (mayor && clase != Clase::Fecha)) {
                const std::optional<double> buscado = LeerNumero(c.texto);
                if (!buscado)
                    return false;
                const std::vector<double>& numeros = Numeros(col);
                pruebas.push_back([&numeros, n = *buscado, mayor](int m) {
                    return mayor ? numeros[m] > n : numeros[m] == n;
                });
            } else if (clase == Clase::SiNo) {
                const std::optional<bool> buscado = LeerSiNo(c.texto);
                if (!buscado)
                    return false;
                pruebas.push_back([&filas, col, b = *buscado](int m) {
                    const QVariant& v = filas.at(m).at(col);
                    // NULL is neither yes nor no and fails both. Any value other than 0 counts as
                    // yes, -1 included.
                    return !v.isNull() && (v.toDouble() != 0) == b;
                });
            } else if (clase == Clase::Fecha) {
                const std::optional<QDate> dia = LeerFecha(c.texto);
                if (!dia)
                    return false;
                const double buscado = double(dia->startOfDay().toMSecsSinceEpoch());
                const std::vector<double>& numeros = Numeros(col);
                // The limit is the start of the day. "Greater than" therefore lets through a row
                // of that same day at 08:00, while "equal" accepts only 00:00 exactly.
                pruebas.push_back([&numeros, buscado, mayor](int m) {
                    return mayor ? numeros[m] > buscado : numeros[m] == buscado;
                });
            } else {
                const QStringList& textos = Normalizados(col);
                pruebas.push_back([&textos, buscado = Normalizar(c.texto)](int m) {
                    return textos.at(m) == buscado;
                });
            }
            break;
        }
        }
    }
    std::vector<char> pasan(size_t(filas.size()));
    // A row has to pass every test, and the first failure ends its check. With no conditions all
    // rows stay.
    for (int m = 0; m < filas.size(); ++m) {
        bool pasa = true;
        for (const Prueba& prueba : pruebas)
            if (!prueba(m)) {
                pasa = false;
                break;
            }
        pasan[size_t(m)] = pasa;
    }
    // The sort order is not touched, so the accepted rows keep their places relative to one
    // another.
    beginResetModel();
    m_filtro = filtro;
    m_pasan = std::move(pasan);
    Recalcular();
    endResetModel();
    return true;
}

void ModeloGrilla::Ordenar(const OrdenGrilla& orden)
{
    // The same rows in another order: the view keeps its sections and only repaints.
    emit layoutAboutToBeChanged();
    m_orden = orden;
    Reordenar();
    Recalcular();
    emit layoutChanged();
}

void ModeloGrilla::Reordenar()
{
    // Starts from stored order every time, so the result depends on the keys alone and not on the
    // sort before. Without usable keys this is already the final order.
    std::iota(m_ordenados.begin(), m_ordenados.end(), 0);
    struct Llave
    {
        const std::vector<double>* numeros = nullptr;
        bool descendente = false;
    };
    std::vector<Llave> llaves;
    for (const OrdenGrilla::Llave& llave : m_orden.Llaves()) {
        const int col = m_datos.IndiceColumna(llave.campo);
        // A key whose field is not among the present columns is ignored and the remaining keys
        // still apply.
        if (col < 0)
            continue;
        Llave l;
        l.descendente = llave.descendente;
        // Text is compared by rank and the rest by number, so the sort below handles plain doubles
        // only. The pointers lead into the column caches, which must not be reset while sorting.
        l.numeros = ClaseDe(col) == Clase::Texto ? &Rangos(col) : &Numeros(col);
        llaves.push_back(l);
    }
    if (llaves.empty())
        return;
    std::stable_sort(m_ordenados.begin(), m_ordenados.end(), [&llaves](int a, int b) {
        for (const Llave& l : llaves) {
            int c = 0;
            const double x = (*l.numeros)[a];
            const double y = (*l.numeros)[b];
            // NULL orders first, as the server orders it.
            const bool nx = std::isnan(x);
            const bool ny = std::isnan(y);
            if (nx || ny)
                c = int(nx) == int(ny) ? 0 : (nx ? -1 : 1);
            else
                c = x < y ? -1 : (x > y ? 1 : 0);
            // The first key that differs decides. Descending turns the whole comparison round, so
            // NULLs then come last.
            if (c != 0)
                return l.descendente ? c > 0 : c < 0;
        }
        // Rows equal in every key keep their stored order, thanks to the stable sort.
        return false;
    });
}

// Changes the number and order of visible rows, so callers run it between the model's begin and
// end signals. With order 2, 0, 1 and row 0 filtered out, the view becomes 2, 1.
void ModeloGrilla::Recalcular()
{
    m_vista.clear();
    m_vista.reserve(m_ordenados.size());
    for (const int m : m_ordenados)
        if (m_pasan[size_t(m)])
            m_vista.push_back(m);
}

// Returns -1 when the filter hides the row. The search is linear, because places in m_vista change
// with each sort and filter.
int ModeloGrilla::FilaDeMarcador(int marcador) const
{
    const auto it = std::find(m_vista.begin(), m_vista.end(), marcador);
    return it == m_vista.end() ? -1 : int(it - m_vista.begin());
}

// Reads the stored rows directly, so a row hidden by the filter can still be read. A bookmark out
// of range gives an empty value.
QVariant ModeloGrilla::Valor(int marcador, int columna) const
{
    if (marcador < 0 || marcador >= m_datos.Filas().size())
        return QVariant();
    return m_datos.Filas().at(marcador).value(columna);
}

void ModeloGrilla::PonerMarca(int columna, const QString& marca)
{
    // GrillaLista sets the mark of each column after a click; unchanged ones end here without a
    // header signal.
    if (m_marcas.value(columna) == marca)
        return;
    if (marca.isEmpty())
        m_marcas.remove(columna);
    else
        m_marcas.insert(columna, marca);
    emit headerDataChanged(Qt::Horizontal, columna, columna);
}

void ModeloGrilla::PonerBloqueada(int columna, bool bloqueada)
{
    if (bloqueada)
        m_bloqueadas.insert(columna);
    else
        m_bloqueadas.remove(columna);
}

void ModeloGrilla::PonerCasilla(int columna, bool casilla)
{
    if (casilla)
        m_casillas.insert(columna);
    else
        m_casillas.remove(columna);
    // With no rows the last index would be invalid, so there is nothing to announce.
    if (rowCount() > 0)
        emit dataChanged(index(0, columna), index(rowCount() - 1, columna));
}

int ModeloGrilla::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_vista.size());
}

int ModeloGrilla::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_datos.Columnas().size());
}

QVariant ModeloGrilla::data(const QModelIndex& indice, int rol) const
{
    if (!indice.isValid() || indice.row() >= int(m_vista.size()))
        return QVariant();
    // Two steps lead to the value: the view row gives the bookmark, and the bookmark gives the
    // stored row.
    const QVariant& valor = m_datos.Filas().at(m_vista[size_t(indice.row())]).at(indice.column());
    const bool casilla = m_casillas.contains(indice.column());
    switch (rol) {
    // A check box column shows no text, so the 1 or 0 does not appear beside the box.
    case Qt::DisplayRole: return casilla ? QVariant() : QVariant(TextoValor(valor));
    // The editor starts from the displayed text, with the locale's decimal sign.
    case Qt::EditRole: return TextoValor(valor);
    case Qt::CheckStateRole:
        if (casilla)
            return valor.toDouble() != 0 ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    case Qt::TextAlignmentRole:
        if (ClaseDe(indice.column()) == Clase::Numero)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    default: return QVariant();
    }
}

QVariant ModeloGrilla::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    // Row headers are left to the base class, which numbers them from 1 by their place in the
    // view.
    if (orientacion != Qt::Horizontal || seccion < 0 || seccion >= m_datos.Columnas().size())
        return QAbstractTableModel::headerData(seccion, orientacion, rol);
    const QString marca = m_marcas.value(seccion);
    if (rol == Qt::DisplayRole) {
        const QString nombre = m_datos.Columnas().at(seccion).nombre;
        if (marca == EstiloAscendente)
            return nombre + u" \u25B2"_s;
        if (marca == EstiloDescendente)
            return nombre + u" \u25BC"_s;
        return nombre;
    }
    // The mark's own text serves as the tooltip; the arrow in the caption is chosen by comparing
    // that text with the two known styles.
    if (rol == Qt::ToolTipRole)
        return marca.isEmpty() ? QVariant() : QVariant(marca);
    return QVariant();
}

Qt::ItemFlags ModeloGrilla::flags(const QModelIndex& indice) const
{
    Qt::ItemFlags banderas = QAbstractTableModel::flags(indice);
    // A locked column keeps the base flags, so its cells can still be selected and copied.
    if (!indice.isValid() || !m_editable || m_bloqueadas.contains(indice.column()))
        return banderas;
    // Check box cells can be toggled but are not editable, so no text editor opens over them.
    if (m_casillas.contains(indice.column()))
        return banderas | Qt::ItemIsUserCheckable;
    return banderas | Qt::ItemIsEditable;
}

bool ModeloGrilla::setData(const QModelIndex& indice, const QVariant& valor, int rol)
{
    if (!indice.isValid() || !(flags(indice) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    QVariant nuevo = valor;
    // A toggle is passed on as the number 1 or 0, the form in which it is also stored.
    if (rol == Qt::CheckStateRole)
        nuevo = valor.toInt() == Qt::Checked ? 1 : 0;
    else if (rol != Qt::EditRole)
        return false;
    const int marcador = m_vista[size_t(indice.row())];
    const int columna = indice.column();
    // A refused or failed edit leaves the stored value, which the cell shows again.
    const auto refrescar = [&] { emit dataChanged(indice, indice); };
    if (AntesDeEditar && !AntesDeEditar(marcador, columna, nuevo)) {
        refrescar();
        return false;
    }
    // The database is written before memory. If it refuses, the model still holds the value the
    // server has.
    if (Escribir && !Escribir(marcador, columna, nuevo)) {
        refrescar();
        return false;
    }
    m_datos.PonerValor(marcador, columna, nuevo);
    // All three caches hold the old value, and the ranks are built from the normalized texts, so
    // they go together. The row itself is not filtered or sorted again: it keeps its place until
    // the next filter or sort.
    m_normalizados[size_t(columna)].reset();
    m_numeros[size_t(columna)].reset();
    m_rangos[size_t(columna)].reset();
    refrescar();
    // Called when the new value is already stored, so the callback can read it through Valor.
    if (DespuesDeEditar)
        DespuesDeEditar(marcador, columna);
    return true;
}
