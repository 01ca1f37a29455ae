#!/usr/bin/perl
# Starts the now-playing bridge: loads the library given as the one argument and hands the
# process to its KorvelMediaRun, which never returns. Standard output carries the bridge's
# snapshot lines, so this script prints nothing there.
use strict;
use warnings;
use DynaLoader ();

my $library = shift @ARGV;
die "usage: korvel-media.pl <path of libKorvelMedia.so>\n" unless defined $library;

$ENV{KORVEL_MEDIA_HELPER_MODE} = 'stream';
my $handle = DynaLoader::dl_load_file($library, 0)
    or die DynaLoader::dl_error() . "\n";
my $entry = DynaLoader::dl_find_symbol($handle, 'KorvelMediaRun')
    or die DynaLoader::dl_error() . "\n";
# Called as an XSUB; KorvelMediaRun takes no arguments and ignores the ones Perl passes.
my $run = DynaLoader::dl_install_xsub('main::korvel_media_run', $entry);
&$run();
exit 1;
