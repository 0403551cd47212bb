/*
 * Starts the application, shows the form and returns exec's exit status.
 */
#include "ui/application.h"
#include "ui/main_window.h"

int main(int argc, char **argv) {
  velmora::Application application(argc, argv);
  velmora::TForm1 Form1;
  Form1.show();
  return application.exec();
}
