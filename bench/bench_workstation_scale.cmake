# The program itself with many simulated cameras; without Qt or the program this is not built.
if(TARGET workstation_core AND TARGET Calorvue)
  target_link_libraries(bench_workstation_scale PRIVATE workstation_core)
  add_dependencies(bench_workstation_scale Calorvue)
  target_compile_definitions(bench_workstation_scale PRIVATE CALORVUE_PATH="$<TARGET_FILE:Calorvue>")
else()
  set_target_properties(bench_workstation_scale PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()
