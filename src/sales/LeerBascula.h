#pragma once

#include "platform/LineaSerie.h"
#include "sales/LectorBascula.h"

/// The scale on the serial port that the registry section "BASCULA" names: sends the request
/// byte, collects the reply until the end marker while the window's events keep running, and
/// gives the reply without the marker. One per counter-sale window, whose port it owns.
class LeerBascula : public LectorBascula
{
public:
    /// How long the end marker may take to arrive.
    static constexpr int Limite = 3000;

    std::optional<QString> Leer() override;

    /// Open only while a reading waits.
    bool PuertoAbierto() const { return MSComm1.Abierta(); }

private:
    LineaSerie MSComm1;
};
