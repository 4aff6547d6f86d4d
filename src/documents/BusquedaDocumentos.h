#pragma once

#include <optional>

#include <QString>
#include <QVariantList>

struct CondicionFiltro;

/// A statement with its values, in the order of its markers.
struct SentenciaBusqueda
{
    QString sql;
    QVariantList valores;
};

/// The statements of the document search for one opening: the mode, the type key, the
/// header tables read and the configured select lists. No widgets; the window runs them.
class BusquedaDocumentos
{
public:
    /// The mode the search opens in when `EstadoDialogo` holds this value.
    static constexpr int estadoConsulta = 45;

    /// The three `dato` settings, with the base's values for one missing or unusable.
    struct Ajustes
    {
        int filas = 100;
        QString camposDocumentos;
        QString camposProductos;
    };
    static Ajustes LeerAjustes();
    /// `FilasBusquedaDocumentos` as a whole number 0..32767; nothing when it cannot be read.
    static std::optional<int> LeerFilas();
    static const QString camposDocumentosBase;
    static const QString camposProductosBase;
    /// The messages of a column setting that is no column list; its statements are empty.
    static QString TextoCamposDocumentos();
    static QString TextoCamposProductos();

    /// `consulta`: consult mode for the type key `tipo`; otherwise import mode for the target
    /// `tipo`. `campos` is the installation's `CamposBusquedaDocumentos`.
    BusquedaDocumentos(bool consulta, const QString& tipo, const QString& campos);

    bool Consulta() const { return m_consulta; }
    const QString& Tipo() const { return m_tipo; }
    QString Titulo() const;

    const QString& ColumnasBusqueda() const { return m_columnas; }
    const QString& CondicionBusqueda() const { return m_condicion; }
    /// The two parts as text, without ORDER BY and LIMIT; the second empty when there is none.
    QString ConsultaDocumento() const { return m_documento.Texto(); }
    QString ConsultaComplementaria() const { return m_complementaria.Texto(); }

    /// Whether `campos` is a column list; when not, the list statements are empty.
    bool CamposValidos() const { return m_camposValidos; }
    /// The list statement with its row limit, newest first.
    SentenciaBusqueda Lista(int filas) const;
    /// Mostrar Todos: without the limit and with `filtro` in each part; with no filter, the
    /// list statement with `filas`.
    SentenciaBusqueda Todos(const CondicionFiltro& filtro, int filas) const;
    /// The lines of the document whose list column `Folio` is `folio`; empty when
    /// `camposProductos` is no column list.
    static SentenciaBusqueda Lineas(const QString& camposProductos, const QString& folio);

    /// `EstadoDialogo` after a choice in import mode: 1 when the chosen document is reopened
    /// as one of the target's own type, 0 when it is a source.
    int EstadoAlSeleccionar() const;
    /// Whether the mode keeps the invoice-notes list ("factura", "Enviar").
    bool ConListaDeNotas() const;

private:
    struct Parte
    {
        QString antes;   // through the grouping, where HAVING goes
        QString despues; // what closes the part
        QVariantList valores;
        bool Vacia() const { return antes.isEmpty(); }
        QString Texto() const { return antes + despues; }
    };
    Parte ParteImportacion(const QString& tabla) const;

    bool m_consulta = false;
    bool m_camposValidos = false;
    QString m_tipo;
    QString m_columnas;
    QString m_condicion;
    QString m_tabla;
    Parte m_documento;
    Parte m_complementaria;
};
