;; SPDX-License-Identifier: MIT
; The calls of cases.scm in GIMP 2.10's Script-Fu.

(define (load-sample) (car (gimp-file-load RUN-NONINTERACTIVE sample sample)))
(define (active-layer image) (car (gimp-image-get-active-drawable image)))
(define (choose-layer image layer) (gimp-image-set-active-layer image layer))
(define (new-group image) (car (gimp-layer-group-new image)))
(define sixteen-bits PRECISION-U16-GAMMA)
(define mask-precision PRECISION-U16-LINEAR)  ; the selection's linear coverage, exported as it is

; The drawable as NAME in `out`; svtrans 1: transparent pixels keep their colour values.
(define (save image drawable name)
  (file-png-save2 RUN-NONINTERACTIVE image drawable (string-append out name) name 0 1 0 0 0 0 0 0 1))
(define (save-selection image name) (save image (car (gimp-selection-save image)) name))

(define (ondamere mode image layer setting changes) (plug-in-ondamere mode image layer setting changes))
