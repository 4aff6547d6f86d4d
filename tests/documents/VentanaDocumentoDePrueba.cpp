/*
 * Opens a document window for tests and drives it as a user would. Abrir sets the dialog globals
 * and makes the window; PrepararParaGuardar then fills the state a save checks, and TeclearCodigo
 * types a code through the grid's real editor, so the window's own handling of the edit runs.
 */
#include "documents/VentanaDocumentoDePrueba.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include "core/modModulo.h"
#include "documents/FrmDocumentos.h"
#include "documents/ModeloLineas.h"

using namespace Qt::StringLiterals;

std::unique_ptr<FrmDocumentos> VentanaDocumentoDePrueba::Abrir() const
{
    // Both globals are set before the window is constructed, so its constructor already finds
    // them.
    modModulo::EstadoDialogo = modo;
    modModulo::ParametroDialogo1 = tipo;
    auto ventana = std::make_unique<FrmDocumentos>(conexion ? *conexion : *modModulo::Conexion);
    if (mostrar == MostrarVentana::No)
        return ventana;
    if (tamano.isValid())
        ventana->resize(tamano);
    ventana->show();
    if (mostrar == MostrarVentana::Activa)
        QApplication::setActiveWindow(ventana.get());
    return ventana;
}

void PrepararParaGuardar(FrmDocumentos& ventana)
{
    ventana.Modelo().FolioTabla = u"3"_s;
    ventana.MaximoLineas = 1;
    ventana.Modelo().encabezado.CodigoEmpresa = u"C1"_s;
    ventana.CmbCond->addItem(u"CONTADO"_s);
    // The item just added is the last one, whatever the combo held before.
    ventana.CmbCond->setCurrentIndex(ventana.CmbCond->count() - 1);
    for (QComboBox* combo :
         {ventana.CmbPendiente, ventana.CmbVencida, ventana.CmbExcedente, ventana.CmbRango})
        combo->setCurrentIndex(2);
}

void TeclearCodigo(FrmDocumentos& v, const QString& texto, int fila)
{
    ModeloLineas& m = *v.DataProductos;
    if (fila < 0) {
        m.AbrirFilaNueva();
        fila = m.rowCount() - 1;
    }
    const QModelIndex celda = m.index(fila, 1);
    v.Grilla->setCurrentIndex(celda);
    v.Grilla->edit(celda);
    QLineEdit* editor = nullptr;
    // The viewport can hold editors that are no longer shown, so the visible one is taken.
    for (QLineEdit* caja : v.Grilla->viewport()->findChildren<QLineEdit*>())
        if (caja->isVisible())
            editor = caja;
    // A failure here leaves this function only; the calling test goes on.
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, texto);
    QTest::keyClick(editor, Qt::Key_Return);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}
