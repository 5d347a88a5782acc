// A DLL that only the tests know, built beside them: where a DLL planted in
// a program's folder (Downloads, a share) lies.
extern "C" __declspec(dllexport) int PelinorPlant() {
  return 1;
}
