#pragma once

#include <deque>
#include <initializer_list>
#include <optional>
#include <vector>

#include "core/Dialogos.h"

/// Scripted dialogs: each kind of dialog answers from its own queue, in the order given, and
/// every dialog shown is recorded. Installs itself for its lifetime; the dialogs installed
/// before come back when it ends. A dialog whose queue is empty fails the test with its
/// title and text and is closed (No, Cancel: a retry question stops the retries); after
/// `PermitirMas` a message box beyond the script gets its default button instead and every
/// other dialog is cancelled. Past `maximoSinGuion` dialogs beyond the script the test fails
/// and each box is closed, so code that asks again and again ends.
class DialogosGuionados : public Dialogos
{
public:
    enum class Tipo
    {
        Mensaje,
        Entrada,
        AbrirArchivo,
        GuardarArchivo,
        Carpeta,
        Impresora,
        Fuente,
        Color,
    };

    struct Visto
    {
        Tipo tipo = Tipo::Mensaje;
        QString titulo;
        QString texto; // a message or input box's text
        Icono icono = Icono::Ninguno;
        Botones botones = Botones::Aceptar;
        Respuesta porDefecto = Respuesta::Aceptar; // the button Enter would press
        QString filtros;                           // file dialogs
        QString inicial;                           // input box default, start folder or path
    };

    explicit DialogosGuionados(std::initializer_list<Respuesta> respuestas = {});
    ~DialogosGuionados() override;

    DialogosGuionados(const DialogosGuionados&) = delete;
    DialogosGuionados& operator=(const DialogosGuionados&) = delete;

    void Responder(Respuesta respuesta) { m_respuestas.push_back(respuesta); }
    /// The answer to the next input box (std::nullopt: cancelled).
    void ResponderEntrada(std::optional<QString> texto) { m_entradas.push_back(std::move(texto)); }
    /// The answer to the next open, save or folder dialog.
    void ResponderArchivo(std::optional<QString> ruta) { m_archivos.push_back(std::move(ruta)); }
    void ResponderImpresora(std::optional<ImpresoraElegida> impresora)
    {
        m_impresoras.push_back(std::move(impresora));
    }
    void ResponderFuente(std::optional<QFont> fuente) { m_fuentes.push_back(std::move(fuente)); }
    void ResponderColor(std::optional<QColor> color) { m_colores.push_back(std::move(color)); }

    /// Dialogs beyond the script are allowed (and still recorded).
    void PermitirMas() { m_permitirMas = true; }

    /// More unscripted dialogs than any test means to see: something asks in a loop.
    static constexpr int maximoSinGuion = 1000;

    const std::vector<Visto>& Vistos() const { return m_vistos; }
    void Limpiar() { m_vistos.clear(); }

    Respuesta Mensaje(const QString& texto, Botones botones, Icono icono, const QString& titulo,
                      std::optional<Respuesta> porDefecto) override;
    std::optional<QString> Entrada(const QString& texto, const QString& titulo,
                                   const QString& porDefecto) override;
    std::optional<QString> AbrirArchivo(const QString& titulo, const QString& filtros,
                                        const QString& carpetaInicial) override;
    std::optional<QString> GuardarArchivo(const QString& titulo, const QString& filtros,
                                          const QString& rutaInicial) override;
    std::optional<QString> ElegirCarpeta(const QString& titulo,
                                         const QString& carpetaInicial) override;
    std::optional<ImpresoraElegida> ElegirImpresora(const QString& titulo,
                                                    const ImpresoraElegida& inicial) override;
    std::optional<QFont> ElegirFuente(const QString& titulo, const QFont& inicial) override;
    std::optional<QColor> ElegirColor(const QString& titulo, const QColor& inicial) override;
    /// A dialog asked for inside a unit of work always fails the test.
    void Rechazado(const QString& titulo, const QString& texto) override;

private:
    /// Records `visto` and takes the next answer of `cola`. An empty queue gives `sinGuion`
    /// when more are allowed and `alCerrar` otherwise (a failure of the test then), and
    /// `alCerrar` with a failure once past `maximoSinGuion`.
    template <typename T> T Siguiente(std::deque<T>& cola, Visto visto, T sinGuion, T alCerrar);

    std::deque<Respuesta> m_respuestas;
    std::deque<std::optional<QString>> m_entradas;
    std::deque<std::optional<QString>> m_archivos;
    std::deque<std::optional<ImpresoraElegida>> m_impresoras;
    std::deque<std::optional<QFont>> m_fuentes;
    std::deque<std::optional<QColor>> m_colores;
    std::vector<Visto> m_vistos;
    bool m_permitirMas = false;
    int m_sinGuion = 0;
    Dialogos* m_anteriores = nullptr;
};

/// The kind's name as a failure message shows it.
const char* NombreTipo(DialogosGuionados::Tipo tipo);
