// Sealed boxes: a box made of any nonce, key and cipher text is refused or opened, never read out
// of bounds; any text up to the limit seals and opens to itself.

#include <cstdlib>
#include <string>

#include "FuzzInput.h"
#include "core/sealing/SodiumBox.h"

namespace {

struct KeyPairs {
  std::string senderPublic, senderSecret, receiverPublic, receiverSecret;
  KeyPairs() {
    if (!quillon::SodiumBoxGenerateKeyPair(senderPublic, senderSecret) ||
        !quillon::SodiumBoxGenerateKeyPair(receiverPublic, receiverSecret)) {
      std::abort();
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillon;
  static const KeyPairs keys;
  std::string_view text = fuzz::AsText(data, size);

  std::string plain;
  quillon::TSodiumBox box;
  std::string_view fields = text;
  box.Nonce = std::string(fuzz::TakeField(fields));
  box.PublicKey = std::string(fuzz::TakeField(fields));
  box.CryptoMessage = std::string(fuzz::TakeField(fields));
  const std::string secret(fuzz::TakeField(fields));
  SodiumBoxDecrypt(box, secret, plain);
  SodiumBoxDecrypt(box, keys.receiverSecret, plain);

  const std::string_view message = text.substr(0, kSodiumBoxMaxPlainBytes);
  TSodiumBox sealed;
  if (!SodiumBoxEncrypt(sealed, keys.receiverPublic, keys.senderPublic, keys.senderSecret, message)) std::abort();
  if (!SodiumBoxDecrypt(sealed, keys.receiverSecret, plain) || plain != message) std::abort();
  return 0;
}
