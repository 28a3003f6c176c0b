# The key that the board's images are signed with, and the library that checks them.
#
# -DFOYER_SIGNING_KEY=FILE names a private RSA key of 2048 bits with the exponent 65537. Without it
# a development key is made, which stays in build/ and serves all presets.
if(NOT DEFINED FOYER_SIGNING_KEY)
  set(FOYER_SIGNING_KEY ${PROJECT_SOURCE_DIR}/build/development_key.pem)
  file(LOCK ${FOYER_SIGNING_KEY}.lock)
  if(NOT EXISTS ${FOYER_SIGNING_KEY})
    execute_process(COMMAND openssl genrsa -out ${FOYER_SIGNING_KEY} 2048 COMMAND_ERROR_IS_FATAL ANY)
  endif()
  file(LOCK ${FOYER_SIGNING_KEY}.lock RELEASE)
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${FOYER_SIGNING_KEY})

# Only the public half goes into the firmware.
execute_process(COMMAND openssl rsa -in ${FOYER_SIGNING_KEY} -noout -modulus
                OUTPUT_VARIABLE modulus OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "Modulus=" "" modulus ${modulus})
string(REGEX REPLACE "(..)" "0x\\1," modulus ${modulus})
file(CONFIGURE OUTPUT ${FOYER_GENERATED}/signing_key.inc CONTENT "${modulus}\n")

third_party_library(bearssl ${deps}/bearssl/src
  codec/ccopy.c codec/dec32be.c codec/enc32be.c hash/sha2small.c
  int/i31_add.c int/i31_bitlen.c int/i31_decmod.c int/i31_decode.c int/i31_encode.c
  int/i31_modpow2.c int/i31_modpow.c int/i31_fmont.c int/i31_montmul.c int/i31_muladd.c
  int/i31_ninv31.c int/i31_sub.c int/i31_tmont.c int/i32_div32.c
  rsa/rsa_i31_pkcs1_vrfy.c rsa/rsa_i31_pub.c rsa/rsa_pkcs1_sig_unpad.c)
target_include_directories(bearssl SYSTEM PUBLIC ${deps}/bearssl/inc PRIVATE ${deps}/bearssl/src)
