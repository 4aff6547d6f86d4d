#include "catalogs/EdicionCatalogo.h"

#include <QColor>
#include <QItemSelectionModel>
#include <QTableView>

#include "core/modModulo.h"
#include "core/ventanas/ComandosVentana.h"
#include "core/ventanas/GrillaLista.h"
#include "shell/FrmPrincipal.h"

EdicionCatalogo::EdicionCatalogo(QString textoEdicion, QString textoCuenta)
    : m_textoEdicion(std::move(textoEdicion))
    , m_textoCuenta(std::move(textoCuenta))
{ }

void EdicionCatalogo::EntrarEdicion(const QString& codigo)
{
    if (FrmPrincipal* principal = FrmPrincipal::Actual()) {
        principal->HabilitarComando(Comando::Nuevo, false);
        principal->HabilitarComando(Comando::Eliminar, false);
        principal->HabilitarComando(Comando::Guardar, true);
    }
    modModulo::Principal.PonerPanel(1, m_textoEdicion + codigo);
    m_modificando = true;
}

void EdicionCatalogo::HabilitarAlta()
{
    if (FrmPrincipal* principal = FrmPrincipal::Actual()) {
        principal->HabilitarComando(Comando::Nuevo, true);
        principal->HabilitarComando(Comando::Eliminar, true);
    }
}

void EdicionCatalogo::VolverAConsulta()
{
    m_modificando = false;
    HabilitarAlta();
    modModulo::RestablecerBarraEstado();
}

void EdicionCatalogo::PonerCuenta(int filas) const
{
    modModulo::Principal.PonerPanel(2, m_textoCuenta + QString::number(filas));
}

ModeloCatalogo::ModeloCatalogo(QStringList encabezados, QObject* parent)
    : QAbstractTableModel(parent)
    , m_encabezados(std::move(encabezados))
{ }

int ModeloCatalogo::rowCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : int(m_filas.size());
}

int ModeloCatalogo::columnCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : int(m_encabezados.size());
}

QVariant ModeloCatalogo::data(const QModelIndex& indice, int rol) const
{
    if (!indice.isValid())
        return {};
    if (rol == Qt::DisplayRole)
        return Texto(indice.row(), indice.column());
    if (rol == Qt::BackgroundRole && indice == m_resaltada)
        return QColor(255, 255, 128);
    return {};
}

QVariant ModeloCatalogo::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (orientacion == Qt::Horizontal && rol == Qt::DisplayRole)
        return m_encabezados.value(seccion);
    return QAbstractTableModel::headerData(seccion, orientacion, rol);
}

void ModeloCatalogo::Reemplazar(QList<QStringList> filas)
{
    beginResetModel();
    m_filas = std::move(filas);
    endResetModel();
}

void ModeloCatalogo::InsertarArriba(const QStringList& valores)
{
    beginInsertRows({}, 0, 0);
    m_filas.prepend(QStringList{QStringLiteral("0")} + valores);
    endInsertRows();
}

int ModeloCatalogo::BuscarFila(const QString& codigo) const
{
    for (qsizetype f = 0; f < m_filas.size(); ++f)
        if (m_filas[f].value(1) == codigo)
            return int(f);
    return -1;
}

void ModeloCatalogo::RefrescarFila(const QString& codigo, const QStringList& valores)
{
    const int fila = BuscarFila(codigo);
    if (fila < 0)
        return;
    m_filas[fila] = QStringList{m_filas[fila].value(0)} + valores;
    emit dataChanged(index(fila, 0), index(fila, columnCount() - 1));
}

void ModeloCatalogo::QuitarFila(int fila)
{
    if (fila < 0 || fila >= rowCount())
        return;
    beginRemoveRows({}, fila, fila);
    m_filas.removeAt(fila);
    endRemoveRows();
}

QString ModeloCatalogo::Texto(int fila, int columna) const
{
    return fila >= 0 && fila < m_filas.size() ? m_filas[fila].value(columna) : QString();
}

void ModeloCatalogo::Resaltar(const QModelIndex& celda)
{
    const QModelIndex antes = m_resaltada;
    m_resaltada = celda;
    if (antes.isValid())
        emit dataChanged(antes, antes, {Qt::BackgroundRole});
    if (celda.isValid())
        emit dataChanged(celda, celda, {Qt::BackgroundRole});
}

QString EdicionCatalogo::TextoSeleccion(const QTableView& grid)
{
    const QAbstractItemModel* modelo = grid.model();
    QString texto = modelo->rowCount() < 1 ? TextoSinRegistros : QString();
    const QItemSelection seleccion = grid.selectionModel()->selection();
    const QModelIndex actual = grid.currentIndex();
    if (seleccion.isEmpty() || !actual.isValid())
        return texto;
    const QItemSelectionRange& rango = seleccion.first();
    for (int f = actual.row(); f <= rango.bottom(); ++f) {
        for (int c = actual.column(); c <= rango.right(); ++c)
            texto += modelo->index(f, c).data().toString() + u'\t';
        texto += u'\r';
    }
    return texto;
}
