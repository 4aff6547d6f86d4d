#pragma once

#include <deque>
#include <vector>

#include "Dialogos.h"

/// Scripted dialogs: answers in the order given and records every box shown. Installs
/// itself for its lifetime. A box shown after the script ran out gets the first button's
/// answer (Aceptar, Si, Reintentar or Abortar) and is recorded all the same. The dialogs
/// installed before come back when it ends.
class DialogosGuionados : public Dialogos
{
public:
    struct Visto
    {
        QString titulo;
        QString texto;
        Icono icono = Icono::Ninguno;
        Botones botones = Botones::Aceptar;
        bool entrada = false;       // an input box rather than a message box
    };

    explicit DialogosGuionados(std::initializer_list<Respuesta> respuestas = {});
    ~DialogosGuionados() override;

    DialogosGuionados(const DialogosGuionados&) = delete;
    DialogosGuionados& operator=(const DialogosGuionados&) = delete;

    void Responder(Respuesta respuesta) { m_respuestas.push_back(respuesta); }
    /// The answer to the next input box (std::nullopt: cancelled).
    void ResponderEntrada(std::optional<QString> texto) { m_entradas.push_back(std::move(texto)); }

    const std::vector<Visto>& Vistos() const { return m_vistos; }
    void Limpiar() { m_vistos.clear(); }

    Respuesta Mensaje(const QString& texto, Botones botones, Icono icono,
                      const QString& titulo) override;
    std::optional<QString> Entrada(const QString& texto, const QString& titulo,
                                   const QString& porDefecto) override;

private:
    std::deque<Respuesta> m_respuestas;
    std::deque<std::optional<QString>> m_entradas;
    std::vector<Visto> m_vistos;
    Dialogos* m_anteriores = nullptr;
};
