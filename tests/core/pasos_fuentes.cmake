set(KORVATEL_PRUEBAS_PASOS
    Pasos45a74Test.cpp
    Paso56Test.cpp
    PasosDatosTest.cpp
)
