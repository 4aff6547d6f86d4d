#include "documents/VentanaDocumentoDePrueba.h"

#include <QApplication>
#include <QComboBox>

#include "core/modModulo.h"
#include "documents/FrmDocumentos.h"

using namespace Qt::StringLiterals;

std::unique_ptr<FrmDocumentos> VentanaDocumentoDePrueba::Abrir() const
{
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
    ventana.CmbCond->setCurrentIndex(ventana.CmbCond->count() - 1);
    for (QComboBox* combo :
         {ventana.CmbPendiente, ventana.CmbVencida, ventana.CmbExcedente, ventana.CmbRango})
        combo->setCurrentIndex(2);
}
