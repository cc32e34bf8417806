add_fuzz_target(collection SOURCES CollectionFuzz.cpp DeckFuzzBase.cpp LIBS zandor_logic)
