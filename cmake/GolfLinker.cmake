# Links with LLVM's lld when it is there (scripts/bootstrap installs it): it links our test
# executables four to five times faster than the default linker, which counts on small machines.
include(CheckLinkerFlag)
find_program(GOLF_LLD ld.lld)
if(GOLF_LLD)
  check_linker_flag(CXX "-fuse-ld=lld" GOLF_HAS_LLD)
  if(GOLF_HAS_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
