#pragma once

#include <optional>

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include "core/db/Sentencia.h"

/// How a list grid reads a column's field type for its filter.
enum class TipoFiltro
{
    Texto,     // LIKE on the server, contains on the loaded rows
    FechaHora, // the day of a DATETIME/TIMESTAMP value
    Otro,      // equality: numbers, yes/no, dates, and (in the finance lists) other texts
};

/// The rules a window's filter bar follows.
struct ReglasFiltro
{
    /// Every character type counts as text (the inventory family); otherwise only VARCHAR,
    /// as the finance and closing lists read it.
    bool todoTextoEsTexto = false;
    /// A text that reads as a date over a text column compares days (finance and closings).
    bool fechaEnTexto = false;
    /// "%" and "_" typed into a contains cell keep their LIKE meaning.
    bool comodinesLike = false;
    /// A text typed as a full DD/MM/YYYY date over a text column matches the rows whose text
    /// is that date (lists whose dates are formatted as text by their query).
    bool fechaCompletaEnTexto = false;
};

TipoFiltro TipoDeFiltro(int tipoSql, const ReglasFiltro& reglas);

/// `texto` read as a date in the forms a user types (d/m/yyyy, d-m-yyyy, yyyy-m-d, yyyy/m/d,
/// surrounding blanks ignored).
std::optional<QDate> LeerFecha(const QString& texto);
/// Whether `texto`, surrounding blanks ignored, is a valid date written DD/MM/YYYY in full.
bool EsFechaCompleta(const QString& texto);

/// One condition of the filter bar, kept structured: it is evaluated on the loaded rows and
/// rendered to SQL only with its value bound and its field name quoted.
struct CondicionColumna
{
    enum class Operador
    {
        Contiene, // text LIKE %t%
        MismoDia, // DATE_FORMAT(f, '%Y-%m-%d') = 'YYYY-MM-DD'
        Igual,    // f = t
        MayorQue, // f > t (the fixed conditions a window adds)
    };

    int columna = -1; // position in the row set; -1 for a fixed condition on a named field
    QString campo;
    Operador operador = Operador::Igual;
    TipoFiltro tipo = TipoFiltro::Otro;
    QString texto;            // as typed, surrounding blanks included
    std::optional<QDate> dia; // for MismoDia; empty when the text reads as no date
    bool comodines = false;
};

/// The filter of a list: its conditions in column order, then the window's fixed ones.
class FiltroLista
{
public:
    /// Builds the conditions from the filter texts of the columns (blank cells add nothing).
    static FiltroLista Construir(const QList<Columna>& columnas, const QStringList& textos,
                                 const ReglasFiltro& reglas,
                                 const QList<CondicionColumna>& fijas = {});

    bool Vacio() const { return m_condiciones.isEmpty(); }
    const QList<CondicionColumna>& Condiciones() const { return m_condiciones; }

    /// The conditions joined by " AND ", each one marker; values in `valores`, in order.
    QString Sql(QVariantList& valores) const;
    /// " HAVING " and the conditions, or empty.
    QString Having(QVariantList& valores) const;
    /// The conditions as a reader sees them: the typed values in place of the markers, LIKE
    /// patterns and dates between single quotes.
    QString Legible() const;

private:
    QList<CondicionColumna> m_condiciones;
};

/// `CondicionFiltro` of the finance and closing lists: the clause with its ordered values.
struct CondicionFiltro
{
    QString clausula; // " HAVING ..." or empty
    QVariantList valores;
    QString legible; // without the leading " HAVING "

    bool Vacia() const { return clausula.isEmpty(); }
    static CondicionFiltro De(const FiltroLista& filtro);
};
