target_sources(korvatel_core PRIVATE
    numeros/CampoOperacion.cpp      numeros/CampoOperacion.h
    numeros/EvaluarOperacion.cpp    numeros/EvaluarOperacion.h
    numeros/ImporteConLetra.cpp     numeros/ImporteConLetra.h
)
