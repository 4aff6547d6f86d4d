#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "platform/LienzoImpresion.h"
#include "printing/TrabajoImpresion.h"

/// One printout through a print format: created for it and released after it. Its choices
/// come from the print toolbars at print time, and it draws on a canvas opened on the
/// program's current printer.
class clsImprimirDocumento
{
public:
    /// Opens the canvas of a job on printer `impresora` (empty: the system's default).
    using AbridorLienzo = std::function<std::unique_ptr<LienzoImpresion>(const QString& impresora)>;

    /// Jobs open their canvas with `abrir`; by default on the printer's CUPS queue.
    explicit clsImprimirDocumento(AbridorLienzo abrir = {});
    ~clsImprimirDocumento();

    /// How the printer preparation ended.
    enum class Preparacion
    {
        Grafica, // the job draws on the canvas
        Texto,   // a "ModoTexto" row hands the whole job to the text printing
    };

    /// The first step of every job: the format number, copies and printer from the toolbars
    /// of `VentanaActiva` ("Principal" exactly: the main window's; any other word: the
    /// finance window's, or the main window's while none is open), and that printer made the
    /// program's current one when it is installed. Reports nothing.
    void SeleccionarImpresora(const QString& Formulario, const QString& VentanaActiva);

    /// Opens the canvas on the current printer and prepares it for format `Formulario` of the
    /// job's format number: the `dato` font and size, then the format's settings rows in the
    /// order they were stored. A value that cannot be applied leaves its item as it was.
    Preparacion PrepararImpresora(const QString& Formulario);

    const EstadoTrabajo& Estado() const { return m_estado; }
    const AjustesFormato& Ajustes() const { return m_ajustes; }
    /// The canvas of the job; nullptr before it is prepared.
    LienzoImpresion* Lienzo() const { return m_lienzo.get(); }

private:
    AbridorLienzo m_abrir;
    EstadoTrabajo m_estado;
    AjustesFormato m_ajustes;
    std::unique_ptr<LienzoImpresion> m_lienzo;
};
