#include "catalogs/EdicionCatalogo.h"

#include <QTableWidget>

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

void EdicionCatalogo::PonerFila(QTableWidget& grid, int fila, const QString& numero,
                                const QStringList& valores)
{
    grid.setItem(fila, 0, new QTableWidgetItem(numero));
    for (int c = 0; c < valores.size() && c + 1 < grid.columnCount(); ++c)
        grid.setItem(fila, c + 1, new QTableWidgetItem(valores[c]));
}

void EdicionCatalogo::InsertarArriba(QTableWidget& grid, const QStringList& valores)
{
    const QSignalBlocker bloqueo(&grid);
    grid.insertRow(0);
    PonerFila(grid, 0, QStringLiteral("0"), valores);
}

int EdicionCatalogo::BuscarFila(const QTableWidget& grid, const QString& codigo)
{
    for (int f = 0; f < grid.rowCount(); ++f)
        if (const QTableWidgetItem* celda = grid.item(f, 1); celda && celda->text() == codigo)
            return f;
    return -1;
}

void EdicionCatalogo::RefrescarFila(QTableWidget& grid, const QString& codigo,
                                    const QStringList& valores)
{
    const int fila = BuscarFila(grid, codigo);
    if (fila < 0)
        return;
    const QSignalBlocker bloqueo(&grid);
    const QTableWidgetItem* numero = grid.item(fila, 0);
    PonerFila(grid, fila, numero ? numero->text() : QString(), valores);
}

QString EdicionCatalogo::TextoSeleccion(const QTableWidget& grid)
{
    QString texto = grid.rowCount() < 1 ? TextoSinRegistros : QString();
    const QList<QTableWidgetSelectionRange> rangos = grid.selectedRanges();
    if (rangos.isEmpty())
        return texto;
    const QTableWidgetSelectionRange& rango = rangos.first();
    for (int f = grid.currentRow(); f >= 0 && f <= rango.bottomRow(); ++f) {
        for (int c = grid.currentColumn(); c >= 0 && c <= rango.rightColumn(); ++c) {
            const QTableWidgetItem* celda = grid.item(f, c);
            texto += (celda ? celda->text() : QString()) + u'\t';
        }
        texto += u'\r';
    }
    return texto;
}
