# When the compiler cache serves the compiles, linking the hundred or so programs, tests and
# modules is most of a build: lld links them in about a third of the default linker's time.
option(PRAXEL_FAST_LINKER "Link with lld when the compiler can use it" ON)
if(PRAXEL_FAST_LINKER)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld PRAXEL_HAS_LLD)
  if(PRAXEL_HAS_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
